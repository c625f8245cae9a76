// Shared pieces of the printing tests: forms, the rows the engine gives for
// them, and pages read back from a recording device.
#pragma once

#include "CDC.h"
#include "PrintJob.h"
#include "TankData.h"
#include "TankTable.h"
#include "ZelvonPrint.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

inline bool operator==(const DcCall& a, const DcCall& b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.text == b.text && a.align == b.align &&
           a.device == b.device && a.extent == b.extent;
}

inline std::ostream& operator<<(std::ostream& os, const DcCall& c)
{
    return os << "call(" << c.kind << ' ' << c.x << ',' << c.y << " \"" << c.text.toStdString() << "\" align "
              << c.align << " page " << c.page << ')';
}

inline std::string Cp936(const QString& text)
{
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A vertical tank in millimetres and kilograms per litre, stepped by height in millimetres.
inline PrintForm VerticalForm(double diameter, double length, double step)
{
    PrintForm form;
    form.input.nShape = 0;
    form.input.dDiameter = diameter;
    form.input.dLength = length;
    form.input.dDensity = 1.0;
    form.input.nKind = kKindHeight;
    form.dStep = step;
    return form;
}

// The engine's rows of a form, formatted by printf as a printed row.
inline QStringList ExpectedRows(const PrintForm& form)
{
    const TableJob job(form.input, form.dStep);
    EXPECT_EQ(job.Error(), CalcError::None);
    QStringList rows;
    for (const TableRow& row : job.AllRows()) {
        char buf[1200];
        std::snprintf(buf, sizeof buf, "%11.2f   %11.2f   %11.2f   ", row.dLevel, row.dVolume, row.dMass);
        rows << QString::fromLatin1(buf);
    }
    return rows;
}

// One page as the recording device saw it.
struct RecordedPage {
    int number = 0; // order of StartPage
    std::vector<DcCall> calls;
    // Texts centred at the top of the page (heading) and at its foot (footer).
    QString heading, footer;
    CPoint headingAt{-1, -1}, footerAt{-1, -1};
    CPoint ruleFrom{-1, -1}, ruleTo{-1, -1};
    QString columns;
    CPoint columnsAt{-1, -1};
    CSize columnsExtent;
    QStringList rows;
    std::vector<CPoint> rowAt; // device points
    bool alignmentRestored = false; // left alignment again after the footer
};

inline RecordedPage ReadPage(int number, const std::vector<DcCall>& calls)
{
    RecordedPage page;
    page.number = number;
    page.calls = calls;
    int centred = 0;
    bool afterFooter = false;
    CPoint position;
    for (const DcCall& c : calls) {
        switch (c.kind) {
        case DcCall::TextOut:
            if (c.align & TA_CENTER) {
                (centred++ == 0 ? page.heading : page.footer) = c.text;
                (centred == 1 ? page.headingAt : page.footerAt) = c.device;
                afterFooter = centred == 2;
            } else if (page.columnsAt.x < 0) {
                page.columns = c.text;
                page.columnsAt = c.device;
            } else {
                page.rows << c.text;
                page.rowAt.push_back(c.device);
            }
            break;
        case DcCall::GetExtent:
            if (c.text == page.columns && page.columnsExtent == CSize{})
                page.columnsExtent = c.extent;
            break;
        case DcCall::MoveTo:
            position = c.device;
            break;
        case DcCall::LineTo:
            page.ruleFrom = position;
            page.ruleTo = c.device;
            break;
        case DcCall::SetTextAlign:
            if (afterFooter && c.align == TA_LEFT)
                page.alignmentRestored = true;
            break;
        default:
            break;
        }
    }
    return page;
}

inline std::vector<RecordedPage> ReadPages(const std::vector<DcCall>& calls)
{
    std::vector<RecordedPage> pages;
    std::vector<DcCall> current;
    int number = 0;
    for (const DcCall& c : calls) {
        if (c.kind == DcCall::StartPage) {
            current.clear();
            ++number;
        }
        if (c.page != 0)
            current.push_back(c);
        if (c.kind == DcCall::EndPage)
            pages.push_back(ReadPage(number, current));
    }
    return pages;
}

inline QStringList AllRows(const std::vector<RecordedPage>& pages)
{
    QStringList rows;
    for (const RecordedPage& p : pages)
        rows += p.rows;
    return rows;
}

// The recording device's metric: 10 units a character, lines 20 high, so a
// line takes 25 units and a page holds `lines` lines when its bottom is
// 200 + 25 * lines.
inline CRect PageForLines(int lines, int right = 2000)
{
    return {0, 0, right, 200 + 25 * lines};
}

// Saves and restores what a print job touches, and answers its dialogs and
// message boxes.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRecord = theTankData;
        m_savedDialogs = CurrentPrintDialogs();
        theTankData = NewTankData();
        SetTankName(theTankData, Cp936(QStringLiteral("试验槽")));
        SetPrintMessageHook([this](const QString& text) { messages << text; });
        CurrentPrintDialogs().print = [this](QPrinter&, CPrintInfo&, QWidget*) {
            ++printDialogs;
            return printDialogAnswer;
        };
        CurrentPrintDialogs().setup = [this](QPrinter&, QWidget*) {
            ++setupDialogs;
            return true;
        };
        CurrentPrintDialogs().preview = [this](QPrinter&, QWidget*, int, const std::function<void(CDC&)>& render) {
            ++previewWindows;
            if (previewDevice)
                for (int i = 0; i < previewRepaints; ++i)
                    render(*previewDevice);
        };
    }

    void TearDown() override
    {
        theTankData = m_savedRecord;
        CurrentPrintDialogs() = m_savedDialogs;
        SetPrintMessageHook({});
    }

    // A whole job on dc, as the print command runs it.
    PrintResult Print(const PrintForm& form, CDC& dc, bool direct = true, CPrintInfo* infoOut = nullptr)
    {
        TankPrintView view([form] { return form; });
        CPrintInfo info;
        info.m_bDirect = direct;
        const PrintResult result = RunPrintJob(view, info, dc);
        if (infoOut)
            *infoOut = info;
        return result;
    }

    QStringList messages;
    int printDialogs = 0;
    bool printDialogAnswer = true;
    int setupDialogs = 0;
    int previewWindows = 0;
    CDC* previewDevice = nullptr;
    int previewRepaints = 1;

private:
    TankData m_savedRecord{};
    PrintDialogs m_savedDialogs;
};

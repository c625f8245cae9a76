/*
 * Implements three drawing contexts behind the CDC interface: one paints on a QPrinter, one
 * records each call and may forward it to another context, and one discards drawing. Drawing calls
 * take logical coordinates, and each context subtracts the window origin set by SetWindowOrg. A
 * page's drawing belongs between StartPage and EndPage, and StartPage resets the per-page state
 * through ResetState. The printer context begins its painter on the first page and asks for a new
 * sheet on each later one, and after any failure it refuses further pages.
 */
#include "CDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

QFont DefaultPrinterFont()
{
    QFont font;
    // The families are tried in the listed order, and the serif style hint guides the fallback
    // when none is installed.
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                      QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback"),
                      QStringLiteral("SimSun")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    return font;
}

// ---- QtPrinterDC ----------------------------------------------------------

QtPrinterDC::QtPrinterDC(QPrinter& printer) : m_printer(printer), m_font(DefaultPrinterFont()) {}

QtPrinterDC::~QtPrinterDC()
{
    // Ends a job that was never finished with EndDoc.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool QtPrinterDC::TextOut(int x, int y, const QString& text)
{
    // Drawing outside StartPage/EndPage is dropped and returns false.
    if (!m_inPage)
        return false;
    const QFontMetrics fm(m_font, &m_printer);
    int dx = x - m_origin.x;
    const int dy = y - m_origin.y;
    // Only TA_CENTER is honoured, and y is the text's top, hence the ascent. Example: with the
    // origin at (100, 50), TextOut(300, 80) of text 200 wide draws at x 100, baseline 30 plus the
    // ascent.
    if (m_align & TA_CENTER)
        dx -= fm.horizontalAdvance(text) / 2;
    m_painter->drawText(QPoint(dx, dy + fm.ascent()), text);
    return true;
}

CPoint QtPrinterDC::MoveTo(int x, int y)
{
    const CPoint previous = m_position;
    m_position = {x, y};
    return previous;
}

bool QtPrinterDC::LineTo(int x, int y)
{
    // The current position moves even when no page is open.
    const CPoint from = m_position;
    m_position = {x, y};
    if (!m_inPage)
        return false;
    m_painter->drawLine(QPoint(from.x - m_origin.x, from.y - m_origin.y), QPoint(x - m_origin.x, y - m_origin.y));
    return true;
}

unsigned QtPrinterDC::SetTextAlign(unsigned flags)
{
    return ExchangeAlign(flags);
}

CPoint QtPrinterDC::SetWindowOrg(int x, int y)
{
    return ExchangeOrigin(x, y);
}

CSize QtPrinterDC::GetTabbedTextExtent(const QString& text)
{
    // Measuring against the printer device gives widths at the printer's resolution.
    const QFontMetrics fm(m_font, &m_printer);
    return {fm.horizontalAdvance(text), fm.height()};
}

bool QtPrinterDC::StartPage()
{
    if (m_failed)
        return false;
    // On the first page begin() starts the job; later pages ask the printer for a new sheet.
    // m_failed then refuses every later page and makes EndDoc return false.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_printer)) {
            m_failed = true;
            return false;
        }
    } else if (!m_printer.newPage()) {
        m_failed = true;
        return false;
    }
    // Font and pen are set afresh on each page.
    m_painter->setFont(m_font);
    m_painter->setPen(QPen(Qt::black, 1));
    ResetState();
    m_inPage = true;
    ++m_pages;
    return true;
}

void QtPrinterDC::EndPage()
{
    m_inPage = false;
}

bool QtPrinterDC::EndDoc()
{
    m_inPage = false;
    // Ending the painter finishes the job, and the return value also reports earlier failures.
    if (m_painter && m_painter->isActive() && !m_painter->end())
        m_failed = true;
    return !m_failed;
}

CRect QtPrinterDC::PageRect()
{
    return {0, 0, m_printer.width(), m_printer.height()};
}

// ---- RecordingDC ----------------------------------------------------------

RecordingDC::RecordingDC(CRect page, int charWidth, int textHeight)
    : m_page(page), m_charWidth(charWidth), m_textHeight(textHeight)
{
}

RecordingDC::RecordingDC(CDC& inner) : m_inner(&inner) {}

void RecordingDC::Record(DcCall call)
{
    // Each call is tagged with the page current at the time; calls outside a page get page 0.
    call.page = m_curPage;
    m_calls.push_back(std::move(call));
}

bool RecordingDC::TextOut(int x, int y, const QString& text)
{
    // Records the raw point, the current alignment and the origin-adjusted point. An inner context
    // gets the call and its result is returned; otherwise the call succeeds.
    Record({DcCall::TextOut, x, y, text, m_align, {x - m_origin.x, y - m_origin.y}, {}});
    return m_inner ? m_inner->TextOut(x, y, text) : true;
}

CPoint RecordingDC::MoveTo(int x, int y)
{
    Record({DcCall::MoveTo, x, y, {}, 0, {x - m_origin.x, y - m_origin.y}, {}});
    const CPoint previous = m_position;
    m_position = {x, y};
    if (m_inner)
        m_inner->MoveTo(x, y);
    return previous;
}

bool RecordingDC::LineTo(int x, int y)
{
    Record({DcCall::LineTo, x, y, {}, 0, {x - m_origin.x, y - m_origin.y}, {}});
    m_position = {x, y};
    return m_inner ? m_inner->LineTo(x, y) : true;
}

unsigned RecordingDC::SetTextAlign(unsigned flags)
{
    Record({DcCall::SetTextAlign, 0, 0, {}, flags, {}, {}});
    const unsigned previous = ExchangeAlign(flags);
    if (m_inner)
        m_inner->SetTextAlign(flags);
    return previous;
}

CPoint RecordingDC::SetWindowOrg(int x, int y)
{
    Record({DcCall::SetWindowOrg, x, y, {}, 0, {}, {}});
    const CPoint previous = ExchangeOrigin(x, y);
    if (m_inner)
        m_inner->SetWindowOrg(x, y);
    return previous;
}

CSize RecordingDC::GetTabbedTextExtent(const QString& text)
{
    CSize size;
    if (m_inner) {
        size = m_inner->GetTabbedTextExtent(text);
    } else {
        int units = 0;
        for (const QChar ch : text) {
            if (ch.isLowSurrogate())
                continue;
            // Without an inner context the width is estimated: ASCII counts one unit, anything
            // else two, and a surrogate pair counts once through its high half. Example: "ab中"
            // gives 4 units times m_charWidth.
            units += ch.unicode() < 0x80 ? 1 : 2;
        }
        size = {units * m_charWidth, m_textHeight};
    }
    Record({DcCall::GetExtent, 0, 0, text, 0, {}, size});
    return size;
}

bool RecordingDC::StartPage()
{
    // failStart lets a caller refuse pages; a refused page is neither counted nor recorded.
    if (failStart || (m_inner && !m_inner->StartPage()))
        return false;
    ResetState();
    ++m_pages;
    m_curPage = m_pages;
    // Marks where this page's calls begin, so EndPage can hand them out.
    m_pageFirstCall = m_calls.size();
    Record({DcCall::StartPage, 0, 0, {}, 0, {}, {}});
    return true;
}

void RecordingDC::EndPage()
{
    Record({DcCall::EndPage, 0, 0, {}, 0, {}, {}});
    if (m_inner)
        m_inner->EndPage();
    // With onPageEnd set, the page's calls are moved out of m_calls and given to the callback, so
    // m_calls keeps only calls made outside pages.
    if (onPageEnd) {
        const std::vector<DcCall> page(m_calls.begin() + static_cast<std::ptrdiff_t>(m_pageFirstCall), m_calls.end());
        m_calls.resize(m_pageFirstCall);
        onPageEnd(m_curPage, page);
    }
    // Calls until the next StartPage are tagged page 0.
    m_curPage = 0;
}

bool RecordingDC::EndDoc()
{
    Record({DcCall::EndDoc, 0, 0, {}, 0, {}, {}});
    return m_inner ? m_inner->EndDoc() : true;
}

CRect RecordingDC::PageRect()
{
    return m_inner ? m_inner->PageRect() : m_page;
}

// ---- DiscardDC ------------------------------------------------------------

CPoint DiscardDC::MoveTo(int x, int y)
{
    const CPoint previous = m_position;
    m_position = {x, y};
    return previous;
}

bool DiscardDC::LineTo(int x, int y)
{
    // Nothing is drawn; only the current position follows.
    m_position = {x, y};
    return true;
}

unsigned DiscardDC::SetTextAlign(unsigned flags)
{
    return ExchangeAlign(flags);
}

CPoint DiscardDC::SetWindowOrg(int x, int y)
{
    return ExchangeOrigin(x, y);
}

bool DiscardDC::StartPage()
{
    // Every page is accepted, and only the per-page state is reset.
    ResetState();
    return true;
}

// Device contexts for printing and preview.
//
// CDC is what page drawing talks to. Coordinates are device units of the
// printer (printer dots); the window origin shifts logical coordinates, so
// that after SetWindowOrg(ox, oy) the logical point (x, y) lands on the
// device point (x - ox, y - oy). Text is positioned by its top edge; the
// horizontal alignment is left or centred.
//
// Backends:
//   QtPrinterDC  draws with a QPainter on a QPrinter (print, PDF, preview).
//   RecordingDC  records every call with its arguments, for tests; text
//                extents come from a fixed, configurable metric, or from
//                another CDC whose calls it also passes on.
//   DiscardDC    measures like another CDC but draws nothing (pages that a
//                job must lay out but not print).
#pragma once

#include <utility>

#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

// Edges, not a corner and a size: right and bottom lie just outside the area.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const CRect&, const CRect&) = default;
};

// Text alignment flags (top alignment is the only vertical one offered).
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_CENTER = 6;

class CDC {
public:
    virtual ~CDC() = default;

    virtual bool TextOut(int x, int y, const QString& text) = 0;
    virtual CPoint MoveTo(int x, int y) = 0;   // returns the previous position
    virtual bool LineTo(int x, int y) = 0;     // draws from the current position, then moves there
    virtual unsigned SetTextAlign(unsigned flags) = 0; // returns the previous flags
    virtual CPoint SetWindowOrg(int x, int y) = 0;     // returns the previous origin
    // Width and height of a single line of text (no tab stops); the height is
    // the text height of the current font.
    virtual CSize GetTabbedTextExtent(const QString& text) = 0;

    // Page framing, driven by the print job loop. StartPage resets the
    // drawing state (window origin, alignment, current position) and returns
    // false when the device cannot print.
    virtual bool StartPage() = 0;
    virtual void EndPage() = 0;
    // Ends the document; false when the output could not be completed.
    virtual bool EndDoc() { return true; }
    // The drawing area of a page in device units (left and top 0).
    virtual CRect PageRect() = 0;
    virtual bool IsPrinting() const { return true; }
};

// Drawing state shared by the backends.
class CDCState {
protected:
    void ResetState()
    {
        m_origin = {};
        m_position = {};
        m_align = TA_LEFT;
    }
    // Store the new alignment or window origin and give back the old one.
    unsigned ExchangeAlign(unsigned flags) { return std::exchange(m_align, flags); }
    CPoint ExchangeOrigin(int x, int y) { return std::exchange(m_origin, CPoint{x, y}); }

    CPoint m_origin;   // window origin
    CPoint m_position; // current position, logical
    unsigned m_align = TA_LEFT;
};

// A QPainter on a QPrinter. The painter starts with the first page, so the
// DC can be made before the print dialog has configured the printer, and
// measure text before anything is drawn. Font: a CJK font at a fixed point
// size (DefaultPrinterFont), whose pixel size follows the printer resolution.
class QtPrinterDC : public CDC, private CDCState {
public:
    explicit QtPrinterDC(QPrinter& printer);
    ~QtPrinterDC() override;

    bool TextOut(int x, int y, const QString& text) override;
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    unsigned SetTextAlign(unsigned flags) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize GetTabbedTextExtent(const QString& text) override;
    bool StartPage() override;
    void EndPage() override;
    bool EndDoc() override;
    CRect PageRect() override;

    const QFont& Font() const { return m_font; }
    int PagesStarted() const { return m_pages; }
    bool Failed() const { return m_failed; }

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    int m_pages = 0;
    bool m_failed = false;
    bool m_inPage = false;
};

// The device's default font: "AR PL UMing CN" (a Song-style CJK font) at
// 10 points, with other CJK families as fallbacks.
QFont DefaultPrinterFont();

// One recorded call.
struct DcCall {
    enum Kind { TextOut, MoveTo, LineTo, SetTextAlign, SetWindowOrg, GetExtent, StartPage, EndPage, EndDoc };
    Kind kind;
    int x = 0, y = 0;  // arguments as given (logical for TextOut, MoveTo, LineTo)
    QString text;      // TextOut, GetExtent
    unsigned align = 0; // alignment in force (TextOut) or set (SetTextAlign)
    CPoint device;     // TextOut, MoveTo, LineTo: the point on the page
    CSize extent;      // GetExtent: the answer
    int page = 0;      // the page being drawn, 0 outside pages
};

class RecordingDC : public CDC, private CDCState {
public:
    // A page of `page` with a fixed metric: every character is `charWidth`
    // wide (characters outside ASCII twice that), every line `textHeight` high.
    explicit RecordingDC(CRect page, int charWidth = 10, int textHeight = 20);
    // Records the calls and passes each on to `inner`, whose metrics and page it uses.
    explicit RecordingDC(CDC& inner);

    bool TextOut(int x, int y, const QString& text) override;
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    unsigned SetTextAlign(unsigned flags) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize GetTabbedTextExtent(const QString& text) override;
    bool StartPage() override;
    void EndPage() override;
    bool EndDoc() override;
    CRect PageRect() override;

    const std::vector<DcCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    int PagesStarted() const { return m_pages; }
    // Called at every EndPage with the calls of that page; when set, those
    // calls are then dropped (long jobs need not keep them all).
    std::function<void(int page, const std::vector<DcCall>& calls)> onPageEnd;
    // Makes StartPage fail (a device that cannot print).
    bool failStart = false;

private:
    void Record(DcCall call);

    CDC* m_inner = nullptr;
    CRect m_page;
    int m_charWidth = 10;
    int m_textHeight = 20;
    int m_pages = 0;
    int m_curPage = 0;
    std::size_t m_pageFirstCall = 0;
    std::vector<DcCall> m_calls;
};

// Measures through `metrics` and draws nothing.
class DiscardDC : public CDC, private CDCState {
public:
    explicit DiscardDC(CDC& metrics) : m_metrics(metrics) {}
    bool TextOut(int, int, const QString&) override { return true; }
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    unsigned SetTextAlign(unsigned flags) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize GetTabbedTextExtent(const QString& text) override { return m_metrics.GetTabbedTextExtent(text); }
    bool StartPage() override;
    void EndPage() override {}
    CRect PageRect() override { return m_metrics.PageRect(); }

private:
    CDC& m_metrics;
};

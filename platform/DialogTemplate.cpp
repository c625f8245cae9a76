/*
 * Turns a dialog template into Qt widgets placed in pixels. DialogFont picks the font. DialogUnits
 * measures that font once for a character width and height. BuildDialogControls creates each
 * control in template order, maps its dialog-unit rectangle through those measures, adjusts
 * combo-box heights and one-line label widths, and records the widget by id. Button clicks and
 * user combo selections call the owner's OnControlNotify with the control id and a notification
 * code.
 */
#include "DialogTemplate.h"

#include "Controls.h"
#include "Wnd.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace platform {
namespace {

int MulDiv(int a, int b, int c)
{
    // Multiplies in 64 bits and rounds halves away from zero. MulDiv(10, 7, 4) is 70 + 2 = 72, and
    // 72 / 4 gives 18. MulDiv(-10, 7, 4) gives -18. The divisor here is always 4 or 8.
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// Each widget is a child of page. The notification lambdas hold pOwner as a raw pointer, and their
// connections use page as context, so they end when page is destroyed. An unknown kind gives null.
QWidget* CreateControl(QWidget* page, const DialogControl& c, CWnd* pOwner)
{
    const int nID = c.nID;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(c.text, page);
        label->setTextFormat(Qt::PlainText);
        // Only the two low style bits choose the alignment. Only the SS_CENTER value centres; any
        // other value aligns left.
        const bool centred = (c.style & 0x3) == SS_CENTER;
        Qt::Alignment align = centred ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= (c.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        label->setAlignment(align);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(page);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(AfxLoadIcon(c.nIconID).pixmap(32, 32));
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(page);
        // The largest int removes Qt's default length limit.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setFrame(c.style & WS_BORDER);
        edit->setReadOnly(c.style & ES_READONLY);
        return edit;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(page);
        combo->setEditable(false);
        combo->setMaxVisibleItems(30);
        // activated() comes only from the user, never from the program.
        QObject::connect(combo, &QComboBox::activated, page,
                         [pOwner, nID](int) { pOwner->OnControlNotify(nID, CBN_SELCHANGE); });
        return combo;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(c.text, page);
        // With auto-default off, only a button with BS_DEFPUSHBUTTON becomes the default for
        // Enter.
        button->setAutoDefault(false);
        button->setDefault(c.style & BS_DEFPUSHBUTTON);
        QObject::connect(button, &QPushButton::clicked, page,
                         [pOwner, nID] { pOwner->OnControlNotify(nID, BN_CLICKED); });
        return button;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(c.text, page);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    case ControlKind::ListView: return new ReportView(page);
    }
    return nullptr;
}

} // namespace

QFont DialogFont(const DialogTemplate& dlgTemplate)
{
    QFont font;
    QStringList families;
    if (!dlgTemplate.fontFace.isEmpty())
        families << dlgTemplate.fontFace;
    families << QStringLiteral("SimSun") << QStringLiteral("AR PL UMing CN") << QStringLiteral("AR PL SungtiL GB")
             << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("WenQuanYi Micro Hei");
    font.setFamilies(families);
    // A point size of zero or less falls back to 9.
    font.setPointSize(dlgTemplate.nPointSize > 0 ? dlgTemplate.nPointSize : 9);
    font.setStyleHint(QFont::Serif);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters are averaged, halved and rounded: a width of 364 gives 364 / 26 = 14, and (14
    // + 1) / 2 = 7. Both measures are at least 1.
    baseX = std::max(1, (width / 26 + 1) / 2);
    baseY = std::max(1, fm.height());
}

QRect DialogUnits::Map(int x, int y, int cx, int cy) const
{
    // Both edges are mapped and then subtracted, so controls that meet in dialog units still meet
    // in pixels. With baseX 7, x 10 and cx 10 give left 18, right 35 and width 17.
    const int left = MulDiv(x, baseX, 4);
    const int top = MulDiv(y, baseY, 8);
    const int right = MulDiv(x + cx, baseX, 4);
    const int bottom = MulDiv(y + cy, baseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::Map(int cx, int cy) const
{
    return QSize(MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8));
}

QSize BuildDialogControls(QWidget* page, const DialogTemplate& dlgTemplate, CWnd* pOwner,
                          std::map<int, QWidget*>& controls)
{
    const QFont font = DialogFont(dlgTemplate);
    page->setFont(font);
    const DialogUnits units(font);
    for (const DialogControl& c : dlgTemplate.controls) {
        QWidget* w = CreateControl(page, c, pOwner);
        QRect r = units.Map(c.x, c.y, c.cx, c.cy);
        if (c.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped list; the closed box
            // is as tall as an edit field of the font.
            r.setHeight(std::min(r.height(), units.Map(0, 14).height()));
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == ControlKind::Static) {
            // A box of one line shows its text on one line, widened when the
            // font's glyphs need a few more pixels than the template gives.
            const bool oneLine = r.height() < 2 * label->fontMetrics().height();
            label->setWordWrap(!oneLine);
            if (oneLine && !(c.style & SS_CENTER))
                r.setWidth(std::max(r.width(), label->fontMetrics().horizontalAdvance(c.text) + 1));
        }
        w->setGeometry(r);
        // A push button without WS_TABSTOP takes focus only by click, so Tab skips it. Other kinds
        // keep their policy, and edits and combo boxes are not touched.
        if (!(c.style & WS_TABSTOP) && c.kind != ControlKind::ComboBox && c.kind != ControlKind::Edit)
            w->setFocusPolicy(c.kind == ControlKind::PushButton ? Qt::ClickFocus : w->focusPolicy());
        // Negative ids are not recorded. For a repeated id, the later control replaces the earlier
        // one. Every widget still gets the ctrlId property.
        if (c.nID >= 0)
            controls[c.nID] = w;
        w->setProperty("ctrlId", c.nID);
    }
    // Controls inside a group box's frame are its siblings, not its children. Lowering the boxes
    // draws them beneath those controls.
    for (auto* box : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        box->lower();
    return units.Map(dlgTemplate.cx, dlgTemplate.cy);
}

} // namespace platform

// The program's own pictures: the eight tool bar images and the two icons,
// drawn with the sixteen colours of the classic palette.
#include "ZelvonResources.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kDarkGray(128, 128, 128);
const QColor kGray(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);
const QColor kCyan(0, 255, 255);
const QColor kOlive(128, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);

void Rect(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& line)
{
    p.fillRect(x, y, w, h, line);
    if (w > 2 && h > 2)
        p.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
}

// A sheet of paper with its top right corner folded, at (x, y), w x h.
void Sheet(QPainter& p, int x, int y, int w, int h)
{
    const int fold = 3;
    QPolygon outline;
    outline << QPoint(x, y) << QPoint(x + w - 1 - fold, y) << QPoint(x + w - 1, y + fold) << QPoint(x + w - 1, y + h - 1)
            << QPoint(x, y + h - 1);
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(outline);
    p.drawLine(x + w - 1 - fold, y, x + w - 1 - fold, y + fold);
    p.drawLine(x + w - 1 - fold, y + fold, x + w - 1, y + fold);
}

void DrawNew(QPainter& p)
{
    Sheet(p, 3, 1, 10, 13);
}

void DrawOpen(QPainter& p)
{
    // A folder, opened towards the viewer.
    p.setPen(kBlack);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
    p.setBrush(kOlive);
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    // The arrow of opening.
    p.setPen(kBlack);
    p.drawLine(10, 1, 13, 1);
    p.drawLine(13, 1, 13, 4);
    p.drawLine(12, 2, 14, 2);
}

void DrawSave(QPainter& p)
{
    // A diskette: dark body, white label, metal shutter.
    Rect(p, 1, 1, 14, 13, kTeal, kBlack);
    Rect(p, 4, 2, 8, 6, kWhite, kWhite);
    p.fillRect(5, 3, 6, 1, kGray);
    p.fillRect(5, 5, 6, 1, kGray);
    Rect(p, 4, 9, 8, 5, kGray, kBlack);
    p.fillRect(9, 10, 2, 3, kNavy);
}

void DrawCut(QPainter& p)
{
    // Scissors: two blades crossing, two round handles.
    p.setPen(kBlack);
    p.drawLine(5, 0, 8, 8);
    p.drawLine(10, 0, 7, 8);
    p.setPen(kNavy);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(2, 8, 4, 5);
    p.drawEllipse(9, 8, 4, 5);
}

void DrawCopy(QPainter& p)
{
    Sheet(p, 1, 1, 8, 10);
    Sheet(p, 6, 4, 8, 10);
    p.setPen(kNavy);
    for (int y = 7; y <= 11; y += 2)
        p.drawLine(8, y, 11, y);
}

void DrawPaste(QPainter& p)
{
    // A clipboard with a sheet on it.
    Rect(p, 1, 2, 11, 12, kOlive, kBlack);
    Rect(p, 4, 1, 5, 3, kGray, kBlack);
    Sheet(p, 6, 5, 9, 10);
    p.setPen(kNavy);
    for (int y = 8; y <= 12; y += 2)
        p.drawLine(8, y, 12, y);
}

void DrawPrint(QPainter& p)
{
    // A printer with a sheet coming out of its top.
    Rect(p, 4, 1, 8, 6, kWhite, kBlack);
    Rect(p, 1, 6, 14, 6, kGray, kBlack);
    p.fillRect(2, 11, 12, 1, kDarkGray);
    p.fillRect(11, 8, 2, 1, kYellow);
    Rect(p, 3, 11, 10, 3, kWhite, kBlack);
}

void DrawAbout(QPainter& p)
{
    // A question mark on a blue disc.
    p.setPen(kNavy);
    p.setBrush(kBlue);
    p.drawEllipse(1, 0, 13, 13);
    p.setPen(kWhite);
    p.drawLine(6, 3, 9, 3);
    p.drawLine(10, 4, 10, 5);
    p.drawLine(9, 6, 8, 7);
    p.drawLine(8, 8, 8, 8);
    p.drawPoint(5, 4);
    p.drawPoint(8, 10);
    p.drawPoint(8, 11);
}

// A horizontal tank with its two heads, partly filled, in a size x size box.
void DrawTank(QPainter& p, int size)
{
    const double s = size / 32.0;
    const QRectF body(4 * s, 9 * s, 24 * s, 14 * s);
    QPainterPath shell;
    shell.addRoundedRect(body, 6 * s, 7 * s);
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    p.setPen(QPen(kBlack, std::max(1.0, s)));
    p.setBrush(kGray);
    p.drawPath(shell);
    // The liquid up to a little over half the diameter.
    QPainterPath liquid;
    liquid.addRect(QRectF(0, 15 * s, size, size));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(shell.intersected(liquid));
    p.setPen(QPen(kBlack, std::max(1.0, s)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);
    // Saddles.
    p.fillRect(QRectF(8 * s, 23 * s, 3 * s, 5 * s), kDarkGray);
    p.fillRect(QRectF(21 * s, 23 * s, 3 * s, 5 * s), kDarkGray);
    // The level line with its marks.
    p.setPen(QPen(kRed, std::max(1.0, s)));
    p.drawLine(QPointF(2 * s, 15 * s), QPointF(30 * s, 15 * s));
}

QPixmap IconImage(int size, bool document)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (document) {
        // A tank file: a sheet carrying the tank.
        const double s = size / 32.0;
        p.setRenderHint(QPainter::Antialiasing, size > 16);
        p.setPen(QPen(kBlack, std::max(1.0, s)));
        p.setBrush(kWhite);
        p.drawPolygon(QPolygonF({QPointF(5 * s, 1 * s), QPointF(21 * s, 1 * s), QPointF(27 * s, 7 * s),
                                 QPointF(27 * s, 31 * s), QPointF(5 * s, 31 * s)}));
        p.drawPolyline(QPolygonF({QPointF(21 * s, 1 * s), QPointF(21 * s, 7 * s), QPointF(27 * s, 7 * s)}));
        p.save();
        p.translate(4 * s, 8 * s);
        p.scale(0.75, 0.75);
        DrawTank(p, size);
        p.restore();
    } else {
        DrawTank(p, size);
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

QImage ToolBarBitmap()
{
    QImage strip(128, 15, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    void (*const draw[])(QPainter&) = {DrawNew, DrawOpen, DrawSave, DrawCut, DrawCopy, DrawPaste, DrawPrint, DrawAbout};
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.setClipRect(i * 16, 0, 16, 15);
        p.translate(i * 16, 0);
        draw[i](p);
        p.restore();
    }
    p.end();
    return strip;
}

QIcon MainFrameIcon()
{
    QIcon icon;
    icon.addPixmap(IconImage(32, false));
    icon.addPixmap(IconImage(16, false));
    return icon;
}

QIcon DocumentIcon()
{
    QIcon icon;
    icon.addPixmap(IconImage(32, true));
    icon.addPixmap(IconImage(16, true));
    return icon;
}

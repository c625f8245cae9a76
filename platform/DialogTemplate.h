// Building a dialog template's controls as Qt widgets. Positions and sizes
// are in dialog units of the template's font: x * average character width / 4,
// y * character height / 8.
#pragma once

#include "Resources.h"

#include <QFont>
#include <QRect>

#include <map>

class QWidget;
class CWnd;

namespace platform {

// The template's font: the face it names, then Song-style CJK faces that the
// set-up installs, then any CJK face.
QFont DialogFont(const DialogTemplate& dlgTemplate);

struct DialogUnits {
    int baseX; // average character width in pixels
    int baseY; // character height in pixels
    explicit DialogUnits(const QFont& font);
    QRect Map(int x, int y, int cx, int cy) const;
    QSize Map(int cx, int cy) const;
};

// Creates the controls on `page`, in template order (which is the tab order),
// records them by id in `controls` and connects their notifications to
// pOwner. Returns the size of the template in pixels.
QSize BuildDialogControls(QWidget* page, const DialogTemplate& dlgTemplate, CWnd* pOwner,
                          std::map<int, QWidget*>& controls);

} // namespace platform

// The program's resources as data: string table, menus, accelerator tables,
// tool bars, bitmaps, icons, dialog templates and version information. The
// program hands its set to the layer once at start (AfxSetResources); the
// layer builds menus, bars and dialogs from it by number.
#pragma once

#include "AfxDefs.h"

#include <QIcon>
#include <QImage>
#include <QKeyCombination>
#include <QString>

#include <functional>
#include <map>
#include <vector>

struct MenuItemResource {
    UINT nID = 0;  // 0 for a separator or a popup
    QString text;  // "&" marks the mnemonic, "\t" comes before the shortcut text
    bool bGrayed = false;
    std::vector<MenuItemResource> popup; // the items of a popup
    bool IsSeparator() const { return nID == 0 && text.isEmpty(); }
};

struct MenuResource {
    std::vector<MenuItemResource> popups;
};

struct AcceleratorEntry {
    QKeyCombination key;
    UINT nID;
};

struct ToolBarResource {
    int cxButton = 16;
    int cyButton = 15;
    std::vector<UINT> items; // ID_SEPARATOR for a gap; the others take the images in order
};

enum class ControlKind { Static, Icon, Edit, ComboBox, PushButton, GroupBox, ListView };

struct DialogControl {
    ControlKind kind;
    int nID; // -1 for controls the program does not address
    QString text;
    int x, y, cx, cy; // dialog units
    DWORD style = 0;
    UINT nIconID = 0; // Icon: the icon resource
};

struct DialogTemplate {
    DWORD style = 0;
    int cx = 0, cy = 0; // dialog units
    QString caption;
    QString fontFace;
    int nPointSize = 9;
    std::vector<DialogControl> controls; // in tab order
};

struct VersionResource {
    QString fileVersion;
    QString productVersion;
    std::map<QString, QString> strings; // "ProductName", "FileDescription", ...
};

struct ResourceSet {
    std::map<UINT, QString> strings;
    std::map<UINT, MenuResource> menus;
    std::map<UINT, std::vector<AcceleratorEntry>> accelerators;
    std::map<UINT, ToolBarResource> toolBars;
    std::map<UINT, std::function<QImage()>> bitmaps;
    std::map<UINT, std::function<QIcon()>> icons;
    std::map<UINT, DialogTemplate> dialogs;
    VersionResource version;
};

void AfxSetResources(const ResourceSet* pResources);
const ResourceSet& AfxGetResources();

// A string of the table, empty when absent.
QString AfxLoadString(UINT nID);
// One of the "\n"-separated fields of a string (0: the status prompt of a
// command, 1: its tool tip).
QString AfxExtractSubString(const QString& full, int nField);

const MenuResource* AfxFindMenu(UINT nID);
const DialogTemplate* AfxFindDialog(UINT nID);
QIcon AfxLoadIcon(UINT nID);
QImage AfxLoadBitmap(UINT nID);

/*
 * Holds a pointer to the program's resource set and looks entries up in it by number. Before a set
 * is installed, or after null is set, every lookup sees an empty set: strings come back empty,
 * menus and dialogs null, and icons and images null. Only the pointer is kept, so the set must
 * outlive every lookup.
 */
#include "Resources.h"

namespace {

const ResourceSet* g_pResources = nullptr;

const ResourceSet& EmptySet()
{
    static const ResourceSet empty;
    return empty;
}

} // namespace

void AfxSetResources(const ResourceSet* pResources)
{
    g_pResources = pResources;
}

const ResourceSet& AfxGetResources()
{
    return g_pResources ? *g_pResources : EmptySet();
}

QString AfxLoadString(UINT nID)
{
    const auto& strings = AfxGetResources().strings;
    const auto it = strings.find(nID);
    return it == strings.end() ? QString() : it->second;
}

QString AfxExtractSubString(const QString& full, int nField)
{
    // For "Opens a file\nOpen", field 1 gives "Open" and field 2, being past the end, gives an
    // empty string.
    const QStringList parts = full.split(QLatin1Char('\n'));
    return nField < parts.size() ? parts[nField] : QString();
}

const MenuResource* AfxFindMenu(UINT nID)
{
    const auto& menus = AfxGetResources().menus;
    const auto it = menus.find(nID);
    return it == menus.end() ? nullptr : &it->second;
}

const DialogTemplate* AfxFindDialog(UINT nID)
{
    const auto& dialogs = AfxGetResources().dialogs;
    const auto it = dialogs.find(nID);
    return it == dialogs.end() ? nullptr : &it->second;
}

QIcon AfxLoadIcon(UINT nID)
{
    const auto& icons = AfxGetResources().icons;
    const auto it = icons.find(nID);
    // Icons and bitmaps are stored as factories, and each load calls the factory again.
    return it == icons.end() ? QIcon() : it->second();
}

QImage AfxLoadBitmap(UINT nID)
{
    const auto& bitmaps = AfxGetResources().bitmaps;
    const auto it = bitmaps.find(nID);
    return it == bitmaps.end() ? QImage() : it->second();
}

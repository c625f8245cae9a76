/*
 * Keeps recent-file paths, most recent first and at most m_nSize of them, and stores them as
 * numbered keys under one settings group. Add stores the path that AfxFullPath returns and removes
 * an equal entry before putting it first. The menu text of an entry comes from AfxAbbreviatePath.
 */
#include "RecentFileList.h"

#include "DocTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

CRecentFileList::CRecentFileList(QString strSection, QString strEntryFormat, int nSize, int nMaxDisplayLength)
    : m_strSectionName(std::move(strSection)), m_strEntryFormat(std::move(strEntryFormat)), m_nSize(nSize),
      m_nMaxDisplayLength(nMaxDisplayLength)
{
}

void CRecentFileList::Add(const QString& strPathName)
{
    const QString full = AfxFullPath(strPathName);
    // With size 4 and A,B,C,D, adding C gives C,A,B,D; then adding E gives E,C,A,B after the trim.
    m_names.removeAll(full);
    m_names.prepend(full);
    while (m_names.size() > m_nSize)
        m_names.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_names.size())
        m_names.removeAt(nIndex);
}

// Keys are the entry format with a 1-based index; empty and repeated values are skipped, so the
// list read can be shorter than m_nSize.
void CRecentFileList::ReadList(QSettings& settings)
{
    m_names.clear();
    settings.beginGroup(m_strSectionName);
    for (int i = 0; i < m_nSize; ++i) {
        const QString name = settings.value(m_strEntryFormat.arg(i + 1)).toString();
        if (!name.isEmpty() && !m_names.contains(name))
            m_names << name;
    }
    settings.endGroup();
}

// Every slot from 1 to m_nSize is written; slots past the count are removed, so entries from an
// earlier, longer list do not come back on the next read.
void CRecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(m_strSectionName);
    for (int i = 0; i < m_nSize; ++i) {
        const QString key = m_strEntryFormat.arg(i + 1);
        if (i < m_names.size())
            settings.setValue(key, m_names[i]);
        else
            settings.remove(key);
    }
    settings.endGroup();
}

// nIndex must be below GetCount(). The "&" in the path is doubled so that it shows literally, and
// the leading "&N" makes the entry's number its mnemonic.
QString CRecentFileList::GetMenuText(int nIndex) const
{
    QString text = AfxAbbreviatePath(QDir::toNativeSeparators(m_names[nIndex]), m_nMaxDisplayLength);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(text);
}

// Where the separator is "/": "/a/bb/file.txt" with a maximum of 13 has root "/" and tail
// "/file.txt", and 1+3+9 fits, giving "/.../file.txt"; the next candidate "/bb/file.txt" needs 16,
// so the loop stops there. With a maximum of 12 even the first form fails, and the bare "file.txt"
// is returned.
QString AfxAbbreviatePath(const QString& strPath, int nMaxLength)
{
    if (strPath.size() <= nMaxLength)
        return strPath;
    const QChar sep = QDir::separator();
    QStringList parts = strPath.split(sep);
    const QString fileName = parts.takeLast();
    const QString ellipsis = QStringLiteral("...");
    // A file name too long on its own is cut to leave room for the "...", never to a negative
    // length.
    if (fileName.size() > nMaxLength)
        return fileName.left(std::max<qsizetype>(0, nMaxLength - ellipsis.size())) + ellipsis;
    // The root ("" before a leading separator, or a drive), then the trailing parts that fit.
    const QString root = parts.isEmpty() ? QString() : parts.takeFirst() + sep;
    QString tail = sep + fileName;
    QString best = fileName;
    if (root.size() + ellipsis.size() + tail.size() <= nMaxLength)
        best = root + ellipsis + tail;
    while (!parts.isEmpty()) {
        const QString candidate = sep + parts.takeLast() + tail;
        if (root.size() + ellipsis.size() + candidate.size() > nMaxLength)
            break;
        tail = candidate;
        best = root + ellipsis + tail;
    }
    return best;
}

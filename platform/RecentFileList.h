// The recent-file list: full paths, most recent first, kept in the settings
// as "File1", "File2", ... under one section.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

class CRecentFileList {
public:
    CRecentFileList(QString strSection, QString strEntryFormat, int nSize, int nMaxDisplayLength);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    const QString& operator[](int nIndex) const { return m_names[nIndex]; }

    // Puts the path first, removing an earlier entry of the same file.
    void Add(const QString& strPathName);
    void Remove(int nIndex);

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

    // The text of entry nIndex in the menu: its number as mnemonic, then the
    // path shortened to the display length.
    QString GetMenuText(int nIndex) const;

private:
    QString m_strSectionName;
    QString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    QStringList m_names;
};

// A path shortened to at most nMaxLength characters: the root, "...", then as
// many trailing parts as fit; a file name too long on its own is cut.
QString AfxAbbreviatePath(const QString& strPath, int nMaxLength);

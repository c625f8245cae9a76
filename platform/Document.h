// Documents: path, title, the views that show them, and the framework's
// New/Open/Save/Save As/Close behaviour. Saving goes through QSaveFile, so a
// save that fails leaves the old file whole.
#pragma once

#include "CmdTarget.h"

#include <QString>

#include <cstddef>
#include <vector>

class QIODevice;
class CView;
class CDocTemplate;

// Iterates a document's views: 0 is the end.
using POSITION = std::size_t;

// The byte stream a document is serialised to or from.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(QIODevice* pDevice, Mode nMode, QString strFileName);

    bool IsStoring() const { return m_nMode == store; }
    bool IsLoading() const { return m_nMode == load; }
    // Raise CFileException when the device refuses.
    void Write(const void* lpBuf, UINT nMax);
    UINT Read(void* lpBuf, UINT nMax);
    void Flush();

private:
    QIODevice* m_pDevice;
    Mode m_nMode;
    QString m_strFileName;
};

class CDocument : public CCmdTarget {
public:
    static const CRuntimeClass classCDocument;
    const CRuntimeClass* GetRuntimeClass() const override;
    const MessageMap* GetMessageMap() const override;

    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& strTitle);
    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file's name); adds the path to the
    // recent-file list.
    virtual void SetPathName(const QString& strPathName, bool bAddToMRU = true);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Numbers the frames of a document (":1", ":2" in their titles) when there is more than one.
    void UpdateFrameCounts();

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& strPathName);
    virtual bool OnSaveDocument(const QString& strPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);
    virtual bool SaveModified();
    // Save As (or Save of a document without a path) asks for the path.
    virtual bool DoSave(const QString& strPathName, bool bReplace = true);
    bool DoFileSave();

    bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false) override;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    bool m_bAutoDelete = true;

private:
    friend class CDocTemplate;
    QString m_strTitle;
    QString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    bool m_bModified = false;
    bool m_bClosing = false;
};

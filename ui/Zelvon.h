// The application object.
#pragma once

#include "Afx.h"

class CMyApp : public CWinApp {
public:
    CMyApp();
    ~CMyApp() override;

    const MessageMap* GetMessageMap() const override;
    bool InitInstance() override;
    // Every way of opening a tank file comes here: the file is tested and its
    // record placed in theTankData before the framework builds the window.
    CDocument* OpenDocumentFile(const QString& lpszFileName) override;

    // New: a fresh record in theTankData, then the framework's New.
    virtual void OnFileNew();

    void OnAppAbout();
};

extern CMyApp theApp;

// The root of the framework's classes: run-time class records, so that the
// document template can create documents, frames and views by class, the
// diagnostic hooks, and the exceptions that the framework reports itself.
#pragma once

#include <QString>

class CObject;
class CDumpContext;

// What the framework knows of a class: its name, how to create one (null when
// the class is not dynamically creatable) and its base.
struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// The factory of a dynamically creatable class.
template <class T>
CObject* CreateObjectOf()
{
    return new T;
}

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    bool IsKindOf(const CRuntimeClass* pClass) const;
};

// Where Dump writes: the diagnostic output.
class CDumpContext {
public:
    CDumpContext& operator<<(const char* text);
    CDumpContext& operator<<(const QString& text);
};

// Trace output for diagnostics (the framework's TRACE).
void AfxTrace(const char* text);

// Errors the framework raises and reports to the user itself: whoever calls
// a command handler, a control notification or a start-up step catches them
// and calls ReportError.
class CException {
public:
    virtual ~CException() = default;
    virtual void ReportError() const = 0;
};

// A file that could not be opened, read or written. The report names the file
// and gives the system's cause.
class CFileException : public CException {
public:
    enum class Operation { Open, Read, Write };

    CFileException(QString strFileName, QString strCause, Operation op = Operation::Open);
    void ReportError() const override;
    QString Message() const;

    QString m_strFileName;
    QString m_strCause;
    Operation m_operation;
};

// Ends an operation that has already told the user why (a failed data
// exchange): nothing more is shown.
class CUserException : public CException {
public:
    void ReportError() const override {}
};

// Runs one step that came from the user or from start-up, reporting any
// framework exception it raises. Returns false when one was raised.
template <class F>
bool AfxCallReportingErrors(F&& step)
{
    try {
        step();
        return true;
    } catch (const CException& e) {
        e.ReportError();
        return false;
    }
}

/*
 * Implements the run-time class records, the CObject root, diagnostic output through qDebug, and
 * the text and report of a file exception. IsKindOf takes the object's own record and walks its
 * chain of base classes.
 */
#include "Object.h"

#include "WinApp.h"

#include <QDebug>

const CRuntimeClass CObject::classCObject{"CObject", nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const
{
    // A record without a factory belongs to a class that is not dynamically creatable, and gives
    // null.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Walks from this class through m_pBaseClass until it reaches null, so every class counts as
    // derived from itself; a null pBaseClass is never matched.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return true;
    return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << QString::asprintf("%p", static_cast<const void*>(this))
       << "\n";
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CDumpContext& CDumpContext::operator<<(const char* text)
{
    qDebug().noquote().nospace() << text;
    return *this;
}

CDumpContext& CDumpContext::operator<<(const QString& text)
{
    qDebug().noquote().nospace() << text;
    return *this;
}

void AfxTrace(const char* text)
{
    qDebug().noquote().nospace() << QString::fromUtf8(text).trimmed();
}

CFileException::CFileException(QString strFileName, QString strCause, Operation op)
    : m_strFileName(std::move(strFileName)), m_strCause(std::move(strCause)), m_operation(op)
{
}

// The operation picks a template whose %1 takes the file name; a non-empty cause is appended on a
// line of its own.
QString CFileException::Message() const
{
    QString what;
    switch (m_operation) {
    case Operation::Open: what = QStringLiteral("无法打开文件“%1”。"); break;
    case Operation::Read: what = QStringLiteral("读取文件“%1”时出错。"); break;
    case Operation::Write: what = QStringLiteral("无法保存文件“%1”。"); break;
    }
    QString text = what.arg(m_strFileName);
    if (!m_strCause.isEmpty())
        text += QLatin1Char('\n') + m_strCause;
    return text;
}

void CFileException::ReportError() const
{
    AfxMessageBox(Message(), MB_OK | MB_ICONEXCLAMATION);
}

// CWinApp: names, version, fonts and Japanese standard texts; Exit.
#include "platform/WinApp.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/Fonts.h"
#include "platform/FrameWnd.h"
#include "res/Resources.h"
#include "res/Version.h"
#include "res/ResourceIds.h"

namespace platform {

const MessageMap<CWinApp> CWinApp::messageMap{
    OnCommandEntry(ID_APP_EXIT, &CWinApp::OnAppExit),
};

CWinApp::CWinApp() = default;

CWinApp::~CWinApp()
{
    if (m_pTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_pTranslator.get());
}

bool CWinApp::InitInstance()
{
    if (const char* name = res::FindString(AFX_IDS_APP_TITLE))
        QCoreApplication::setApplicationName(QString::fromUtf8(name));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVO_VERSION));
    InstallFontSubstitutions();
    // Standard button and dialog texts in Japanese, like the rest of the game; English when not installed.
    if (!m_pTranslator && QCoreApplication::instance()) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            m_pTranslator = std::move(translator);
        }
    }
    return true;
}

void CWinApp::SetRegistryKey(const char* key) { QCoreApplication::setOrganizationName(QString::fromUtf8(key)); }

bool CWinApp::OnMessage(Message& msg) { return messageMap.Dispatch(*this, msg) || CCmdTarget::OnMessage(msg); }

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

} // namespace platform

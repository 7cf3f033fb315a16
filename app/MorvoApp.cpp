// CmorvoApp: start-up in its fixed order, and the About box.
#include "app/MorvoApp.h"

#include <new>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

const platform::MessageMap<CmorvoApp> CmorvoApp::messageMap{
    platform::OnCommandEntry(ID_APP_ABOUT, &CmorvoApp::OnAppAbout),
};

CmorvoApp::CmorvoApp() = default;

bool CmorvoApp::OnMessage(platform::Message& msg)
{
    return messageMap.Dispatch(*this, msg) || platform::CWinApp::OnMessage(msg);
}

bool CmorvoApp::InitInstance()
{
    // The list and edit controls need no registration on Qt.
    platform::CWinApp::InitInstance();
    SetRegistryKey("TORVEK Morvo");

    auto* pFrame = new (std::nothrow) CMainFrame;
    if (!pFrame)
        return false;
    m_pMainWnd = pFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, this)) {
        delete pFrame;
        return false;
    }
    // The frame is deleted when its window closes.
    pFrame->setAttribute(Qt::WA_DeleteOnClose);
    pFrame->show();
    pFrame->repaint();
    if (!m_strStartFile.empty())
        pFrame->m_wndView.OpenPath(m_strStartFile);
    return true;
}

void CmorvoApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

// CAboutDlg: nothing to exchange; OK, Enter, Escape and the close box all end it.
#include "app/AboutDlg.h"

#include "res/ResourceIds.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : platform::CDialog(IDD_ABOUTBOX, pParent) {}

void CAboutDlg::DoDataExchange(platform::CDataExchange* pDX) { platform::CDialog::DoDataExchange(pDX); }

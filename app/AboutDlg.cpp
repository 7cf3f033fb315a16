// CAboutDlg: nothing to exchange; OK, Enter, Escape and the close box all end it.
#include "AboutDlg.h"

#include "resource.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : platform::CDialog(IDD_ABOUTBOX, pParent) {}

void CAboutDlg::DoDataExchange(platform::CDataExchange* pDX) { platform::CDialog::DoDataExchange(pDX); }

// CSelectStg: columns and rows of the stage list, the number box, clicks on rows and the OK button.
#include "dialogs/SelectStg.h"

#include <cstdlib>
#include <limits>

#include "platform/Services.h"
#include "platform/Wnd.h"
#include "res/ResourceIds.h"

namespace {
constexpr int kStageColumnWidth = 50;
constexpr int kStatusColumnWidth = 80;
} // namespace

const platform::MessageMap<CSelectStg> CSelectStg::messageMap{
    platform::OnCommandEntry(IDOK, &CSelectStg::OnBnClickedOk),
    platform::OnShowWindowEntry(&CSelectStg::OnShowWindow),
    platform::OnNotifyEntry(platform::NM_CLICK, IDC_STAGE_LIST, &CSelectStg::OnNMClickStageList),
    platform::OnNotifyEntry(platform::NM_DBLCLK, IDC_STAGE_LIST, &CSelectStg::OnNMDblclkStageList),
};

CSelectStg::CSelectStg(platform::CWnd* pParent, std::int32_t nStageTotal, const ClearRecord& byCleared)
    : platform::CDialog(IDD_SELECT_STAGE, pParent), m_pParent(pParent), m_nStageTotal(nStageTotal), m_byCleared(byCleared)
{
}

CSelectStg::~CSelectStg() = default;

bool CSelectStg::OnMessage(platform::Message& msg)
{
    return messageMap.Dispatch(*this, msg) || platform::CDialog::OnMessage(msg);
}

void CSelectStg::DoDataExchange(platform::CDataExchange* pDX)
{
    platform::CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STAGE_NUMBER, m_editStage);
    DDX_Control(pDX, IDC_STAGE_LIST, m_listStage);
}

bool CSelectStg::OnInitDialog()
{
    platform::CDialog::OnInitDialog();
    m_listStage.InsertColumn(0, platform::LoadString(IDS_COLUMN_STAGE), LVCFMT_LEFT, kStageColumnWidth);
    m_listStage.InsertColumn(1, platform::LoadString(IDS_COLUMN_STATUS), LVCFMT_LEFT, kStatusColumnWidth);
    m_listStage.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
    return true; // the focus goes to the first tab stop, the number box
}

void CSelectStg::OnShowWindow(bool, unsigned)
{
    // Rows come after the columns, as the dialog first becomes visible.
    FillStageList();
}

void CSelectStg::FillStageList()
{
    for (std::int32_t i = 0; i < m_nStageTotal; ++i) {
        // One row per clear record entry at most.
        if (i >= static_cast<std::int32_t>(kClearRecordSize)) {
            if (m_pParent)
                m_pParent->ShowMessageBox(platform::LoadString(IDS_STAGE_LIST_ERROR),
                                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_SYSTEMMODAL);
            break;
        }
        AddStageRow(i, m_byCleared[static_cast<std::size_t>(i)] != 0);
    }
}

void CSelectStg::AddStageRow(int nStage, bool bCleared)
{
    const int nPos = m_listStage.GetItemCount();
    m_listStage.InsertItem(nPos, QString::number(nStage + 1));
    m_listStage.SetItemText(nPos, 1, platform::LoadString(bCleared ? IDS_STATUS_CLEAR : IDS_STATUS_NOT_CLEAR));
}

void CSelectStg::OnNMClickStageList(platform::NMHDR*, long* pResult)
{
    // The row under the pointer, not the notification's own row: empty space gives -1, shown as 0.
    const int nHot = m_listStage.GetHotItem();
    m_editStage.SetWindowText(QString::number(nHot + 1));
    *pResult = 0;
}

void CSelectStg::OnNMDblclkStageList(platform::NMHDR* pNMHDR, long* pResult)
{
    OnNMClickStageList(pNMHDR, pResult);
    OnBnClickedOk();
    *pResult = 0;
}

void CSelectStg::OnBnClickedOk()
{
    m_nSelStage = ParseStageNumber(m_editStage.GetWindowText());
    OnOK();
}

std::int32_t ParseStageNumber(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// CSelectStg: the stage list dialog: type a stage number or pick a row; the caller reads m_nSelStage after OK.
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "play/ClearRecord.h"

namespace platform {
class CWnd;
}

class CSelectStg : public platform::CDialog {
public:
    // pParent (not owned) shows the dialog's notices; the list shows nStageTotal rows flagged from byCleared.
    CSelectStg(platform::CWnd* pParent, std::int32_t nStageTotal, const ClearRecord& byCleared);
    ~CSelectStg() override;

    bool OnMessage(platform::Message& msg) override;

    CEdit m_editStage;
    CListCtrl m_listStage;
    std::int32_t m_nSelStage = 0; // the number box read as a decimal when OK is pressed; 0 until then

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnBnClickedOk();
    void OnShowWindow(bool bShow, unsigned nStatus);
    void OnNMClickStageList(platform::NMHDR* pNMHDR, long* pResult);
    void OnNMDblclkStageList(platform::NMHDR* pNMHDR, long* pResult);

private:
    void FillStageList();
    void AddStageRow(int nStage, bool bCleared);

    platform::CWnd* m_pParent;
    std::int32_t m_nStageTotal;
    ClearRecord m_byCleared;
    static const platform::MessageMap<CSelectStg> messageMap;
};

// The number box's text as the standard string-to-long conversion reads it in base 10 (leading blanks,
// an optional sign, digits up to the first other character; 0 without digits), clamped to 32 bits.
std::int32_t ParseStageNumber(const QString& text);

// CDialog: modal dialogs built from dialog templates in dialog units, answering IDOK or IDCANCEL.
#pragma once

#include <map>

#include <QDialog>
#include <QFont>

#include "platform/CmdTarget.h"

namespace res {
struct DialogTemplate;
} // namespace res

namespace platform {

class CDialog;

// Dialog units to pixels from the dialog font, as the system does it:
// x * average char width / 4, y * char height / 8.
struct DialogUnits {
    int baseX = 0; // average width of the Latin letters, rounded
    int baseY = 0; // character cell height
    static DialogUnits FromFont(const QFont& font);
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

struct CDataExchange {
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

class CDialog : public QDialog, public CCmdTarget {
public:
    // pParent null: the active window owns the dialog.
    explicit CDialog(unsigned nIDTemplate, QWidget* pParent = nullptr);
    ~CDialog() override;

    // Builds the controls, runs OnInitDialog, runs modally. IDOK (1) or IDCANCEL (2); -1 for a missing template.
    int DoModal();
    void EndDialog(int nResult) { done(nResult); }

    // The control with that id, or nullptr.
    QWidget* GetDlgItem(int nID) const;
    const DialogUnits& GetDialogUnits() const { return m_units; }

    bool UpdateData(bool bSaveAndValidate = true);
    bool OnMessage(Message& msg) override;

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BuildFromTemplate(const res::DialogTemplate& dlg);
    // A button click or Escape: the table first, then OK and Cancel by default.
    void OnControlCommand(int nID);

    unsigned m_nIDTemplate;
    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
    bool m_bShown = false;
    bool m_bBuilt = false;
};

} // namespace platform

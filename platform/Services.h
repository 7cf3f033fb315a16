// Replaceable services a frame offers its windows: message box, Open dialog and sound player.
#pragma once

#include <memory>
#include <string>

#include <QString>

class QWidget;

namespace platform {

// Message box type bits.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_ICONHAND = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONASTERISK = 0x0040;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows a modal box with an OK button and returns after it is closed (IDOK).
    virtual int Show(QWidget* owner, const QString& caption, const QString& text, unsigned type) = 0;
};

class IOpenFileDialog {
public:
    virtual ~IOpenFileDialog() = default;
    // Asks for one existing file. filter is "Name (*.ext)|*.ext||" as the game's tables write it.
    // True and the file's native path on OK; false on cancel.
    virtual bool GetOpenFileName(QWidget* owner, const QString& filter, std::string& path) = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Starts a built-in wave resource and returns at once; it cuts off whatever plays. Failures are silent.
    virtual void Play(unsigned resourceId) = 0;
};

// Turns "Name (*.ext)|*.ext|Other|*.a;*.b||" into the "Name (*.ext);;Other (*.a *.b)" form of Qt's dialogs.
QString QtFileFilter(const QString& filter);

// The folder of the shipped stage files: the installed one, else the source tree's when the game runs from its
// build folder; empty when neither is there, so that no dead path is ever offered.
QString StageFolder();

// Where the Open dialog starts: currentFolder when it holds a stage file (*.dat in any case, as the dialog's filter
// shows them, hidden ones not), else stageFolder unless that is empty.
QString OpenDialogStartFolder(const QString& currentFolder, const QString& stageFolder);

// One set per frame; tests replace any of them with recorders.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    IMessageBox& MessageBox() { return *m_pMessageBox; }
    IOpenFileDialog& OpenFileDialog() { return *m_pOpenFileDialog; }
    ISoundPlayer& SoundPlayer() { return *m_pSoundPlayer; }

    void SetMessageBox(std::unique_ptr<IMessageBox> p) { m_pMessageBox = std::move(p); }
    void SetOpenFileDialog(std::unique_ptr<IOpenFileDialog> p) { m_pOpenFileDialog = std::move(p); }
    void SetSoundPlayer(std::unique_ptr<ISoundPlayer> p) { m_pSoundPlayer = std::move(p); }

private:
    std::unique_ptr<IMessageBox> m_pMessageBox;
    std::unique_ptr<IOpenFileDialog> m_pOpenFileDialog;
    std::unique_ptr<ISoundPlayer> m_pSoundPlayer;
};

} // namespace platform

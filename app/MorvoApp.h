// CmorvoApp: the application object: start-up and the About command.
#pragma once

#include <string>
#include <utility>

#include "platform/WinApp.h"

class CmorvoApp : public platform::CWinApp {
public:
    CmorvoApp();

    // Creates, loads and shows the main frame. false ends the program without a window.
    bool InitInstance() override;
    // A stage file to open once the frame is shown, as File > Open would; empty: start on the title screen.
    void SetStartFile(std::string path) { m_strStartFile = std::move(path); }
    bool OnMessage(platform::Message& msg) override;

protected:
    void OnAppAbout();

private:
    std::string m_strStartFile;
    static const platform::MessageMap<CmorvoApp> messageMap;
};

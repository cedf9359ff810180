#pragma once

#include <functional>

class QApplication;
class TForm;

// Runs an event handler. An exception ends the handler; its message is shown in an error box
// and the caller, the message loop, goes on.
void Dispatch(const std::function<void()> &handler);

// Loads Qt's own texts in Chinese (the file dialog, the standard buttons, an edit box's menu) the
// first time something is about to show them, not at start-up: most runs never need them. A system
// without Qt's translations keeps Qt's English texts.
void LoadQtTranslations();

class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // On this desktop every top-level window has its own task-bar entry; the main form's is the
    // program's only one, as there is no hidden application window.
    void SetMainFormOnTaskBar(bool) {}
    // Shows the main form and runs the message loop until it is closed.
    int Run(TForm &mainForm);

private:
    QApplication *FApp;
};

#pragma once

// What the radio reads reaches the running main window, whatever rig window there is: the
// frequency and mode through Form1 (and a frequency that is no reading any more taken
// back), a failed tuning command in a message box, and a radio gone silent through Form1
// until the silence is over (the main window says so apart from its message line, which
// the operator's keys and contacts rewrite). App makes one for the run.

#include <QObject>

class Dialogs;
class Form1;
class RigSession;

class RadioToLog : public QObject {
    Q_OBJECT
public:
    RadioToLog(RigSession& radio, Form1& form1, Dialogs& dialogs);

private:
    Form1& m_form1;
};

// The log window's controls and menus at their design places.

#include "mainwindow/MainForm.h"

#include "core/AppState.h"
#include "core/Preferences.h"
#include "core/forms/Navigation.h"
#include "entry/BandPlan.h"
#include "entry/DateTimeText.h"
#include "keying/windows/CWFrm.h"
#include "keying/windows/PhoneFrm.h"
#include "mainwindow/LabelColors.h"
#include "platform/Colors.h"
#include "platform/Services.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>

namespace {

// An item of the original layout that does nothing here.
void never(QAction* item) { item->setEnabled(false); }

// A command chosen from the menus leaves the keys where the next contact is typed: in the
// entry field it went to, in the window it opened, or else in the call field, so that a
// contact typed at once is not swallowed by the log list or the county lists. Post Contest
// Mode leaves the focus where it was.
void keepKeysForTheNextContact(MainForm& w)
{
    // findChildren searches recursively, so items in the submenus are reached as well as those on
    // the bar itself. That is why buildMenus calls this only after every menu has been built; an
    // item added later gets no such handler.
    for (QAction* action : w.menuBar->findChildren<QAction*>()) {
        // Separators are never chosen, so they need no handler.
        if (action == w.mnuPostContest || action->isSeparator())
            continue;
        // Connected after the item's own handler, so it runs when that has returned.
        QObject::connect(action, &QAction::triggered, &w, [&w] {
            // By the time this runs, a modal window opened by the item (the CW or Voice setup) has
            // already closed. The focus seen here is where that window left it.
            QWidget* focus = QApplication::focusWidget();
            // The focus stays put in three cases: the window is hidden, the focus is in another
            // top-level window such as a window the item opened, or the focus is already in an
            // entry field. A null focus passes this test, so the call field takes it.
            if (!w.isVisible() || (focus && focus->window() != &w) || qobject_cast<KeyField*>(focus))
                return;
            w.txtCall->setFocus();
        });
    }
}

} // namespace

// Menus appear on the bar in the order they are added: File, Options, the optional Setup, Band,
// Mode, then the bare bar items. keepKeysForTheNextContact comes last because it only reaches
// items that already exist.
void MainForm::buildMenus()
{
    menuBar = new QMenuBar(this);
    buildFileMenu();
    buildOptionsMenu();
    // Setup is added only when the profile asks for it, and then always disabled.
    if (m_profile.setupItem)
        never(menuBar->addAction(QStringLiteral("&Setup")));
    buildBandAndModeMenus();
    buildMenuBarItems();
    keepKeysForTheNextContact(*this);
}

// Open and the Pirow export are disabled placeholders. The other items are kept in members and
// connected once the whole menu is laid out.
void MainForm::buildFileMenu()
{
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuNew = mnuFile->addAction(QStringLiteral("&New"));
    mnuFile->addSeparator();
    mnuArchive = mnuFile->addAction(QStringLiteral("Archive Current &Log"));
    mnuFile->addSeparator();
    mnuRestore = mnuFile->addAction(QStringLiteral("&Restore from Archive or Backup"));
    mnuFile->addSeparator();
    never(mnuFile->addAction(QStringLiteral("&Open")));
    mnuWriteSumm = mnuFile->addAction(QStringLiteral("&Write Submission File"));
    mnuFile->addSeparator();
    never(mnuFile->addAction(QStringLiteral("E&xport for Pirow Import")));
    mnuexportADIF = mnuFile->addAction(QStringLiteral("Export &ADIF File"));
    mnuFile->addSeparator();
    mnuCopyListtoClipboard = mnuFile->addAction(QStringLiteral("&Copy Listed Items to Clipboard"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("&Exit"));
    connect(mnuNew, &QAction::triggered, this, &MainForm::mnuNew_Click);
    connect(mnuArchive, &QAction::triggered, this, &MainForm::mnuArchive_Click);
    connect(mnuRestore, &QAction::triggered, this, &MainForm::mnuRestore_Click);
    connect(mnuWriteSumm, &QAction::triggered, this, &MainForm::mnuWriteSumm_Click);
    connect(mnuexportADIF, &QAction::triggered, this, &MainForm::mnuexportADIF_Click);
    connect(mnuCopyListtoClipboard, &QAction::triggered, this, &MainForm::mnuCopyListtoClipboard_Click);
    connect(mnuExit, &QAction::triggered, this, &MainForm::mnuExit_Click);
}

void MainForm::buildOptionsMenu()
{
    mnuOptions = menuBar->addMenu(QStringLiteral("&Options"));
    QMenu* appearance = mnuOptions->addMenu(QStringLiteral("&Appearance"));
    mnuFormSize = appearance->addAction(QStringLiteral("&Form Size"));
    mnuColors = appearance->addAction(QStringLiteral("&Colors"));
    mnuTaskbar = appearance->addAction(QStringLiteral("&Taskbar"));
    mnuTaskbar->setCheckable(true);
    // Colors stays in the menu either way; the profile only decides whether it can be chosen.
    mnuColors->setEnabled(m_profile.colorsItem);
    connect(mnuFormSize, &QAction::triggered, this, &MainForm::mnuFormSize_Click);
    connect(mnuColors, &QAction::triggered, this, &MainForm::mnuColors_Click);
    connect(mnuTaskbar, &QAction::triggered, this, &MainForm::mnuTaskbar_Click);
    mnuOptions->addSeparator();
    mnutrans = mnuOptions->addMenu(QStringLiteral("&Transmit"));
    mnuCW = mnutrans->addAction(QStringLiteral("&CW Setup"));
    connect(mnuCW, &QAction::triggered, this, &MainForm::mnuCW_Click);
    mnuVoice = mnutrans->addAction(QStringLiteral("&Voice Setup"));
    connect(mnuVoice, &QAction::triggered, this, &MainForm::mnuVoice_Click);
    mnuOptions->addSeparator();
    mnuRigInterface = mnuOptions->addAction(QStringLiteral("&Rig Interface"));
    // Each such lambda looks up context() when the item is triggered, not when the menu is built.
    connect(mnuRigInterface, &QAction::triggered, this, [this] { context().navigation.showRigInterface(); });
    mnuOptions->addSeparator();
    mnuDX = mnuOptions->addMenu(QStringLiteral("&DX Spotting"));
    mnuDXSpotting = mnuDX->addAction(QStringLiteral("&Configure"));
    connect(mnuDXSpotting, &QAction::triggered, this, [this] {
        // The preferences are written before showSpotting is called, so the write has been asked
        // for before the spotting window opens.
        SavePrefFile(context().state, context().services.fileWriter.get());
        context().navigation.showSpotting();
    });
    mnuSpectrumMap = mnuDX->addAction(QStringLiteral("&View Spectrum Map"));
    // Reuses the spot area's double-click handler. spotArea is dereferenced only when the item is
    // chosen, so it may be built after the menus (buildSpotArea runs from buildLogList).
    connect(mnuSpectrumMap, &QAction::triggered, this, [this] { spotArea->lblDX_DblClick(); });
    mnuOptions->addSeparator();
    mnuBlind = mnuOptions->addAction(QStringLiteral("&Voice Navigation"));
    connect(mnuBlind, &QAction::triggered, this, &MainForm::mnuBlind_Click);
    mnuOptions->addSeparator();
    mnuListPrevious = mnuOptions->addAction(QStringLiteral("&List Previous Contacts"));
    mnuListPrevious->setCheckable(true);
    connect(mnuListPrevious, &QAction::triggered, this, &MainForm::mnuListPrevious_Click);
    mnuOptions->addSeparator();
    mnuPostContest = mnuOptions->addAction(QStringLiteral("&Post Contest Mode"));
    mnuPostContest->setCheckable(true);
    connect(mnuPostContest, &QAction::triggered, this, &MainForm::mnuPostContest_Click);
}

// Shown modal; returns when "Done" hides it.
void MainForm::mnuCW_Click() { context().navigation.cwFrm().showModal(); }
// Modal like mnuCW_Click: returns once the phone window is hidden.
void MainForm::mnuVoice_Click() { context().navigation.phoneFrm().showModal(); }

// Shown beside the main window, which stays usable.
void MainForm::mnuBlind_Click() { context().navigation.showVoiceNavigation(); }

void MainForm::buildBandAndModeMenus()
{
    mnuBandChange = menuBar->addMenu(QStringLiteral("&Band"));
    // One checkable item per contest band, recorded in bandItems under its name. The lambda
    // captures name by value, so each item selects its own band after the loop has moved on.
    for (const QString& name : contestBands()) {
        QAction* item = mnuBandChange->addAction(name);
        item->setCheckable(true);
        bandItems[name] = item;
        connect(item, &QAction::triggered, this, [this, name] { selectBand(name); });
    }
    mnuBandChange->addSeparator();
    mnuPrivileges = mnuBandChange->addAction(QStringLiteral("&Privileges"));
    connect(mnuPrivileges, &QAction::triggered, this, [this] { context().navigation.showPrivileges(); });
    // mnuBand holds the Mode menu and mnu160 its CW item; the members are used as named.
    mnuBand = menuBar->addMenu(QStringLiteral("&Mode"));
    mnu160 = mnuBand->addAction(QStringLiteral("&CW"));
    mnuSSB = mnuBand->addAction(QStringLiteral("&PH"));
    // The digital item's caption comes from the profile, unlike the fixed CW and PH captions.
    mnuDigital = mnuBand->addAction(m_profile.digitalItem);
    // modeItems ties each mode code to its item. The loop below passes that code, "CW", "PH" or
    // "DG", to selectMode.
    modeItems = {{QStringLiteral("CW"), mnu160}, {QStringLiteral("PH"), mnuSSB}, {QStringLiteral("DG"), mnuDigital}};
    for (const auto& [mode, item] : modeItems) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, mode] { selectMode(mode); });
    }
}

void MainForm::buildMenuBarItems()
{
    mnuClear = menuBar->addAction(QStringLiteral("&Clear"));
    connect(mnuClear, &QAction::triggered, this, [this] { ClearEntry(); });
    // mnuChangeCounty is made only for profiles that have the item, and it is not connected here.
    if (m_profile.changeCountyItem)
        mnuChangeCounty = menuBar->addAction(QStringLiteral("Cha&nge County"));
    mnuMap = menuBar->addAction(QStringLiteral("M&ap"));
    connect(mnuMap, &QAction::triggered, this, &MainForm::mnuMap_Click);
    mnuGraph = menuBar->addAction(QStringLiteral("&Graph"));
    connect(mnuGraph, &QAction::triggered, this, &MainForm::mnuGraph_Click);
    mnuRecall = menuBar->addAction(QStringLiteral("&Recall"));
    connect(mnuRecall, &QAction::triggered, this, &MainForm::mnuRecall_Click);
    mnuCountyList = menuBar->addAction(QStringLiteral("L&ist"));
    connect(mnuCountyList, &QAction::triggered, this, &MainForm::mnuCountyList_Click);
    mnuHelp = menuBar->addAction(QStringLiteral("&Help"));
    connect(mnuHelp, &QAction::triggered, this, &MainForm::mnuHelp_Click);
}

// Adds a QLabel at a design place through place(). Some calls give only four numbers, so height
// has a default in the declaration.
QLabel* MainForm::addLabel(const QString& text, float left, float top, float width, float height)
{
    return place(new QLabel(text, this), ControlKind::Label, left, top, width, height);
}

// connectEntryFields runs last because it wires up fields made by the earlier steps.
void MainForm::buildControls()
{
    buildEntryLine();
    buildMessageLines();
    buildStationAndScore();
    buildLogList();
    buildCountyLists();
    connectEntryFields();
}

void MainForm::buildEntryLine()
{
    // Each profile caption fills lblStation at the same index, so lblStation must have room for
    // every caption. Hidden captions are still made, just not shown.
    for (size_t i = 0; i < m_profile.stationCaptions.size(); ++i) {
        const LogWindowProfile::Caption& c = m_profile.stationCaptions[i];
        lblStation[i] = addLabel(QString::fromLatin1(c.text), c.left, c.top, c.width);
        lblStation[i]->setVisible(c.shown);
    }
    // Indexes 5, 7 and 8 get the smaller font, so the profile must give at least nine captions.
    for (int i : {5, 7, 8})
        controlFor(lblStation[size_t(i)])->FontSize = 6.5f;

    // Every field on the entry line shares top 660 and height 375; only left, width and length
    // limit differ.
    auto field = [this](float left, float width, int maxLength) {
        KeyField* f = place(new KeyField(this), ControlKind::TextBox, left, 660, width, 375, 12);
        f->setMaxLength(maxLength);
        return f;
    };
    // Left to right the fields sit at 120, 1800, 2640, 4200 and 5400: call, report received,
    // country, section, report sent. Their lengths are capped at 12, 3, 30, 20 and 3 characters.
    txtCall = field(120, 1560, 12);
    txtCall->setToolTip(QStringLiteral("If mobile, enter CALL/M ex: Vexol/M"));
    txtRSTR = field(1800, 720, 3);
    txtCntry = field(2640, 1440, 30);
    txtSec = field(4200, 1080, 20);
    txtRSTS = field(5400, 720, 3);
    // The Post Contest time and date sit on the next row (top 1080 to 1110) under the entry line.
    lblPostConTime = addLabel(QStringLiteral("Time"), 1200, 1110, 540);
    txtPostConTime = place(new KeyField(this), ControlKind::TextBox, 1800, 1080, 720, 315);
    lblPostConDate = addLabel(QStringLiteral("Date"), 2640, 1110, 540);
    txtPostConDate = place(new KeyField(this), ControlKind::TextBox, 3240, 1080, 1440, 315);
    txtPostConTime->setMaxLength(5);
    txtPostConDate->setMaxLength(10);
    // All four start hidden; only Post Contest Mode is meant to show them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblPostConTime, txtPostConTime, lblPostConDate, txtPostConDate})
        w->hide();
    // The country field is made for every profile but shown only where the profile has it.
    txtCntry->setVisible(m_profile.showsStPrvCountry);
    // Tab goes call, reports, country, section, report sent, then on to the Post Contest time and
    // date.
    setTabOrder(txtCall, txtRSTR);
    setTabOrder(txtRSTR, txtCntry);
    setTabOrder(txtCntry, txtSec);
    setTabOrder(txtSec, txtRSTS);
    setTabOrder(txtRSTS, txtPostConTime);
    setTabOrder(txtPostConTime, txtPostConDate);
}

void MainForm::buildMessageLines()
{
    // The message line is blank at start and spans the width of the log list, 6120.
    lblDialog = addLabel(QString(), 120, 1440, 6120, 300);
    setBackground(lblDialog, DialogNormalColor);
    lblDialog->setToolTip(QStringLiteral(
        "It is not necessary to press Space or Tab to tab unless the Callsign includes a \"/\"."));
    lblPossDup = addLabel(QStringLiteral("Possible Duplicates"), 120, 1780, 1800);
    lblDupe = addLabel(QString(), 120, 2020, 6120, 300);
    setBackground(lblDupe, ColorButtonFace);
    // A radio told silent: why, in bold red just under the message line, for as long as the
    // silence lasts. It has a line of its own because the message line is rewritten by
    // every key and contact, and a silence that went with the first key would leave the
    // operator logging on a band the radio has left.
    lblRadioSilent = addLabel(QString(), 2040, 1770, 4200, 240);
    // Red and bold set the silence apart from the message line above it. The label stays hidden
    // until a radio is told silent.
    setTextColor(lblRadioSilent, DialogRedColor);
    QFont bold = lblRadioSilent->font();
    bold.setBold(true);
    lblRadioSilent->setFont(bold);
    lblRadioSilent->hide();

    // Bearing and Miles are captions. Label22 and Label23 beneath them are their values, shown
    // white on dark blue.
    Label17 = addLabel(QStringLiteral("Bearing"), 120, 2340, 840);
    Label18 = addLabel(QStringLiteral("Miles"), 1080, 2340, 840);
    Label22 = addLabel(QString(), 120, 2580, 840);
    Label23 = addLabel(QString(), 1080, 2580, 840);
    Label19 = addLabel(QString(), 2040, 2580, 600);
    // Label19 shares the value styling; its caption is set elsewhere.
    for (QLabel* l : {Label19, Label22, Label23})
        whiteOnDarkBlue(l);
    Label3 = addLabel(QStringLiteral("New"), 2760, 2580, 600);
    setTextColor(Label3, 0x0000FF);
    Label3->hide();
    // The whole bearing group follows the same profile flag as the country field. Label3 is left
    // hidden either way.
    for (QLabel* l : {Label17, Label18, Label19, Label22, Label23})
        l->setVisible(m_profile.showsStPrvCountry);
}

void MainForm::buildStationAndScore()
{
    // The right column, from 6360, holds the own call, own place, band, mode and the Time On
    // button.
    Label2 = addLabel(QStringLiteral("CALL"), 6360, 420, 1560, 375);
    Label25 = addLabel(m_profile.ownPlaceCaption, 8040, 420, 1320, 375);
    if (m_profile.ownPlaceOnDarkBlue)
        whiteOnDarkBlue(Label25);
    Label21 = addLabel(QStringLiteral("Band"), 6360, 900, 720);
    // Label24 and Label30 are ClickLabels, so that clicking the band or mode value runs
    // Label24_Click or Label30_Click.
    Label24 = place(new ClickLabel(QString(), this), ControlKind::Label, 6360, 1140, 720, 300);
    lblBandSwitch = addLabel(QStringLiteral("Mode"), 7200, 900, 720);
    Label30 = place(new ClickLabel(QString(), this), ControlKind::Label, 7200, 1140, 720, 300);
    Label30->setToolTip(QStringLiteral("Click to change modes."));
    connect(Label24, &ClickLabel::clicked, this, &MainForm::Label24_Click);
    connect(Label30, &ClickLabel::clicked, this, &MainForm::Label30_Click);
    cmdLogOn = place(new QPushButton(QStringLiteral("&Log \"Time On\""), this), ControlKind::CommandButton,
                     8040, 900, 1320, 495);
    cmdLogOn->setToolTip(QStringLiteral("Records On/Off times and controls duration clock."));
    connect(cmdLogOn, &QPushButton::clicked, this, &MainForm::cmdLogOn_Click);

    // The clocks and rates panel starts at 6360, 1560, under the band and mode row.
    clocks = new ClockRatesPanel(*this, {6360, 1560}, {m_profile.operatingTimeCaption});

    // Pointers to the members let one loop both make each value label and store it in its member.
    QLabel** scoreLabels[] = {&lblTotCon, &lblsectogo, &lblTotSec, &lblTotScore};
    // Four rows 300 apart: captions and values at tops 3360, 3660, 3960 and 4260. Values are
    // right-aligned at 8400 so their digits line up.
    for (size_t i = 0; i < 4; ++i) {
        const float top = 3360 + float(i) * 300;
        addLabel(QString::fromLatin1(m_profile.scoreCaptions[i]), 6360, top, 1920);
        *scoreLabels[i] = addLabel(QString(), 8400, top, 960);
        (*scoreLabels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void MainForm::buildLogList()
{
    lblRecentContacts = addLabel(QStringLiteral("Recent Contacts"), 120, 2880, 1800);
    // The model reads the shared application state, which the list then shows.
    logModel = new LogListModel(context().state, this);
    // A QTreeView with no root decoration, whole-row single selection and no editing acts as a
    // flat list. Edits go through the Edit Contact button instead.
    ListView1 = place(new QTreeView(this), ControlKind::ListView, 120, 3120, 6120, 2160);
    ListView1->setModel(logModel);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(QStringLiteral("Click record to edit or delete."));
    // With the last section not stretched, the columns keep their own widths.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    // A click anywhere in the list, below its rows too, and the list losing the focus.
    ListView1->installEventFilter(this);
    // Mouse presses are delivered to the viewport and focus changes to the view, so both need the
    // filter.
    ListView1->viewport()->installEventFilter(this);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A header click sorts the model once by that column; it does not set a lasting sort.
        logModel->sortOnce(column);
    });

    // The buttons under the list share top 5340 and height 375, side by side from 120.
    auto button = [this](const QString& text, float left, float width) {
        return place(new QPushButton(text, this), ControlKind::CommandButton, left, 5340, width, 375);
    };
    cmdList = button(QStringLiteral("Last 20"), 120, 960);
    cmdList->setToolTip(QStringLiteral("List all or last 20 contacts (Listing all will slow the program)"));
    cmdDup = button(QStringLiteral("On"), 1200, 720);
    cmdDup->setToolTip(QStringLiteral("Displaying partial dupes slows the program on older pc's."));
    cmdEdit = button(QStringLiteral("Edit Contact"), 2040, 1320);
    cmdDelete = button(QStringLiteral("Delete Contact"), 3480, 1320);
    // Edit and Delete start hidden; the list's tooltip points the operator at clicking a record to
    // reach them.
    cmdEdit->hide();
    cmdDelete->hide();
    connect(cmdList, &QPushButton::clicked, this, &MainForm::cmdList_Click);
    connect(cmdDup, &QPushButton::clicked, this, &MainForm::cmdDup_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &MainForm::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &MainForm::cmdDelete_Click);

    // The spot area and the rule under the right column (6360 to 9360 at 6720) complete the lower
    // part of the window.
    buildSpotArea();
    Line3 = addLine(6360, 6720, 9360, 6720);
}

void MainForm::buildCountyLists()
{
    // The profile gives each list's place as a QRectF; place() takes its parts as floats.
    auto list = [this](const QRectF& r) {
        return place(new SortedListBox(this), ControlKind::ListBox, float(r.left()), float(r.top()),
                     float(r.width()), float(r.height()));
    };
    // List2 and countiesToGo are both SortedListBox controls, placed where the profile says.
    List2 = list(m_profile.workedList);
    countiesToGo = list(m_profile.toGoList);
}

void MainForm::connectEntryFields()
{
    // The entry fields' keys: the window's preview first, then the field's own handler.
    previewKeys([this](int& k, int shift) { Form_KeyDown(k, shift); }, [this](int& k) { Form_KeyPress(k); });
    // The keyPress handlers take the key by reference, so a handler can change or cancel it before
    // the field sees it.
    txtCall->keyPress = [this](int& k) { txtCall_KeyPress(k); };
    // Only the call and section fields turn pasted text into capitals.
    txtCall->pasteInCapitals();
    txtSec->pasteInCapitals();
    txtRSTR->keyPress = [this](int& k) { txtRSTR_KeyPress(k); };
    txtSec->keyPress = [this](int& k) { txtSec_KeyPress(k); };
    txtRSTS->keyPress = [this](int& k) { txtRSTS_KeyPress(k); };
    txtPostConTime->keyPress = [this](int& k) { postContestKeyPress(txtPostConTime, k, 48, 58); };
    txtPostConDate->keyPress = [this](int& k) { postContestKeyPress(txtPostConDate, k, 47, 57); };
    // Selecting on focus means the first digit typed replaces the old time instead of adding to
    // it.
    txtPostConTime->gotFocus = [this] { txtPostConTime->selectAll(); };
    txtCall->lostFocus = [this] { txtCall_LostFocus(); };
    txtCall->gotFocus = [this] { txtCall_GotFocus(); };
    // The two report fields show a prompt by name when they get the focus; the call and section
    // fields use their own handlers.
    txtRSTR->gotFocus = [this] { fieldPrompt(QStringLiteral("RstRcvd")); };
    txtRSTS->gotFocus = [this] { fieldPrompt(QStringLiteral("RstSnt")); };
    txtSec->gotFocus = [this] { txtSec_GotFocus(); };
    connect(txtCall, &QLineEdit::textChanged, this, [this] { txtCall_Change(); });
    connect(txtRSTS, &QLineEdit::textChanged, this, [this] { txtRSTS_Change(); });
    // An empty date field gets the clock service's local date when it takes the focus, selected so
    // that typing over it is one step. A date already there is left as it is.
    txtPostConDate->gotFocus = [this] {
        if (!txtPostConDate->text().isEmpty())
            return;
        txtPostConDate->setText(logDate(context().services.clock->localNow().date()));
        txtPostConDate->selectAll();
    };
}

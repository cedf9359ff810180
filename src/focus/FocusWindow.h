#pragma once

#include "focus/FocusDialog.h"
#include "pick/Focus.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The keys of the scheme as toggles laid out as on the keyboard picture, and groups of sounds:
// zh ch sh, the syllables without a consonant initial, the finals of one key. The key grid is one
// stop of Tab, the arrows move within it; Space toggles, Enter is 确定 and Escape 取消.
class TFocusDialog : public QDialog
{
public:
    explicit TFocusDialog(const TFocusRequest &request, QWidget *parent = nullptr);

    // The keys and parts chosen now.
    TFocus Chosen() const;
    // The toggle of a key slot; nullptr for a key the scheme does not use.
    QToolButton *Toggle(int slot) const { return FToggles[size_t(slot)]; }
    // The groups' buttons, checked while their group is chosen: the parts zh ch sh, the syllables
    // without a consonant initial, and the ; key (nullptr when the scheme does not use it).
    QPushButton *RetroflexButton() const { return FRetroflex; }
    QPushButton *NoInitialButton() const { return FNoInitial; }
    QPushButton *SemicolonButton() const { return FSemicolon; }
    // The finals of one key: the key chosen in the list, its finals chosen by the button beside it.
    QComboBox *FinalsList() const { return FFinals; }
    QPushButton *FinalsButton() const { return FFinalsButton; }
    // Names the parts chosen.
    QLabel *PartsLabel() const { return FPartsLabel; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *ClearButton() const { return FClear; }
    QPushButton *CancelButton() const { return FCancel; }

protected:
    // Arrows move between the keys as they lie on the keyboard.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key the arrow leads to from a slot: the next one in the row, or the nearest in the row
    // above or below; -1 at an edge.
    int Neighbour(int slot, int key) const;
    // Checks every key of the group, or clears them all when each is checked already.
    void ToggleGroup(const std::vector<int> &keys);
    QPushButton *GroupButton(const QString &caption, const std::vector<int> &keys);
    // The same for parts by name.
    void ToggleParts(const std::vector<AnsiString> &parts);
    QPushButton *PartsButton(const QString &caption, const std::vector<AnsiString> &parts);
    // The group buttons' checks and the parts' label follow what is chosen.
    void ShowChosen();
    // The key that has the focus is the grid's one stop of Tab.
    void MakeTabStop(QToolButton *toggle);

    std::vector<QToolButton *> FToggles;
    std::vector<std::pair<int, int>> FPlaces; // by slot: row, and column in half keys
    // Keys chosen before that this scheme does not use: kept, unless 清除 clears all.
    TFocus FUnused;
    TFocus FParts; // the parts chosen
    std::vector<std::pair<QPushButton *, std::vector<int>>> FKeyGroups;
    std::vector<std::pair<QPushButton *, std::vector<AnsiString>>> FPartGroups;
    QLabel *FPartsLabel = nullptr;
    QPushButton *FRetroflex = nullptr;
    QPushButton *FNoInitial = nullptr;
    QPushButton *FSemicolon = nullptr;
    QComboBox *FFinals = nullptr;
    QPushButton *FFinalsButton = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FClear = nullptr;
    QPushButton *FCancel = nullptr;
};

// The dialog ChooseFocus runs, while it runs.
TFocusDialog *FocusDialog();

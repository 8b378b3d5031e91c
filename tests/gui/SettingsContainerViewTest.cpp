// The option tabs on screen, driven through their widgets: check boxes, option buttons, lists.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include "core/app/ConversionOptionTabs.h"
#include "core/base/DocINI.h"
#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"
#include "gui/options/PickerComboBox.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// Looks a child up by object name. qFatal ends the whole run when it is missing, so a renamed
// widget fails loudly instead of crashing on a null pointer.
template <typename T>
T* Find(QWidget* parent, const QString& name) {
  T* widget = parent->findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", qPrintable(name));
  return widget;
}

// Each option's list is named co_ctl<id>; control id 4 gives co_ctl4.
QComboBox* Field(QWidget* window, int32_t controlID) {
  return Find<QComboBox>(window, QString("co_ctl%1").arg(controlID));
}

// Each tab's content area is named pa_tab<id> and is hidden while that tab is closed.
QWidget* Content(QWidget* window, int32_t tabID) {
  return Find<QWidget>(window, QString("pa_tab%1").arg(tabID));
}

// The identifier or item value behind the combo box's row.
int32_t ValueOfRow(QComboBox* box, int row) {
  // Picker boxes keep their values in the picker's list of ids, indexed by row, while other boxes
  // keep them as item data. The row must be valid in both cases.
  if (auto* picker = qobject_cast<TPickerComboBox*>(box)) return picker->Picker().Items().Ids[row];
  return box->itemData(row).toInt();
}

}  // namespace

class SettingsContainerViewTest : public QObject {
  Q_OBJECT

 private slots:
  // A fresh fixture starts with the encoding tab closed and inactive. Two clicks on its check box
  // toggle it on and then off again.
  void TabCheckBoxActivatesAndASwitchedOffTabAsksForNothing() {
    TWindowFixture fixture;
    fixture.Window->show();
    TMainController& controller = fixture.Window->Controller();
    TSettingsContainer& tabs = controller.OptionTabs();
    auto* check = Find<QCheckBox>(fixture.Window.get(), "cb_tab1");
    QCOMPARE(check->text(), TxtQ(kTxtEncoding));
    QVERIFY(Content(fixture.Window.get(), kTabEncoding)->isHidden());

    // Checking the box both activates the tab and shows its content.
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(tabs.IsTabActive(kTabEncoding));
    QVERIFY(!Content(fixture.Window.get(), kTabEncoding)->isHidden());
    QComboBox* write = Field(fixture.Window.get(), kCtlCodePageWrite);
    write->setFocus();
    // End picks the last row, and the model's write encoding must follow that row's value.
    QTest::keyClick(write, Qt::Key_End);
    const auto chosen = static_cast<uint32_t>(ValueOfRow(write, write->count() - 1));
    QCOMPARE(CodePageOf(controller.Options().WriteEncoding), chosen);

    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!tabs.IsTabActive(kTabEncoding));
    QVERIFY(Content(fixture.Window.get(), kTabEncoding)->isHidden());
    // A switched-off tab leaves the conversion options at their defaults, yet the container keeps
    // the value chosen before.
    QCOMPARE(controller.Options(), TConversionOptions{});
    QCOMPARE(tabs.GetValueInt(kCtlCodePageWrite, 0), static_cast<int32_t>(chosen));
  }

  void OptionsButtonOpensAndClosesWithoutActivating() {
    TWindowFixture fixture;
    auto* button = Find<QPushButton>(fixture.Window.get(), "bt_tab0");
    QCOMPARE(button->text(), TxtQ(kTxtOptions));
    // The options button only opens the tab: its content shows while the tab stays inactive, and a
    // second click hides it again.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!Content(fixture.Window.get(), kTabLineBreaks)->isHidden());
    QVERIFY(!fixture.Window->Controller().OptionTabs().IsTabActive(kTabLineBreaks));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(Content(fixture.Window.get(), kTabLineBreaks)->isHidden());
  }

  void ChoosingAnItemChangesTheModelValue() {
    TWindowFixture fixture;
    TSettingsContainer& tabs = fixture.Window->Controller().OptionTabs();
    for (int32_t id :
         {kCtlLineBreakRead, kCtlLineBreakWrite, kCtlCodePageRead, kCtlCodePageWrite, kCtlWriteBOM}) {
      QComboBox* box = Field(fixture.Window.get(), id);
      // For each of the five lists, End and then Home move to the last and first rows. The
      // container's value must match each row's value.
      for (auto [key, row] : {std::pair{Qt::Key_End, box->count() - 1}, std::pair{Qt::Key_Home, 0}}) {
        QTest::keyClick(box, key);
        QCOMPARE(box->currentIndex(), row);
        QCOMPARE(tabs.GetValueInt(id, -1), ValueOfRow(box, row));
      }
    }
  }

  void WheelOverAListLeavesItsValue() {
    TWindowFixture fixture;
    TSettingsContainer& tabs = fixture.Window->Controller().OptionTabs();
    // The tab is opened first so that the list is on screen for the wheel event.
    tabs.SwitchTabByUser(kTabEncoding, true);
    QComboBox* box = Field(fixture.Window.get(), kCtlCodePageWrite);
    const int32_t before = tabs.GetValueInt(kCtlCodePageWrite, -1);
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system delivers it, so that it may travel on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(box, &wheel);
    // The wheel turn must neither change the row nor the stored value. This also assumes the list
    // starts at row 0.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(tabs.GetValueInt(kCtlCodePageWrite, -1), before);
  }

  void LoadedSettingsShowInTheWidgets() {
    TWindowFixture fixture;
    TDocINI doc;
    QVERIFY(
        doc.FromText("[encoding]\nactive=1\nopen=1\nimport=WIN-1251\nexport=UTF-16LE\nbom=no\n"
                     "[linebreaks]\nactive=0\nopen=1\nimport=LF\nexport=KEEP\n"));
    fixture.Window->Controller().OptionTabs().LoadSettings(doc);
    QVERIFY(Find<QCheckBox>(fixture.Window.get(), "cb_tab1")->isChecked());
    QVERIFY(!Find<QCheckBox>(fixture.Window.get(), "cb_tab0")->isChecked());
    QVERIFY(!Content(fixture.Window.get(), kTabLineBreaks)->isHidden());
    const struct {
      int32_t id;
      int32_t value;
    } shown[] = {{kCtlCodePageRead, 1251},
                 {kCtlCodePageWrite, 1200},
                 {kCtlWriteBOM, 2},
                 {kCtlLineBreakRead, 10},
                 {kCtlLineBreakWrite, 3}};
    for (const auto& c : shown) {
      QComboBox* box = Field(fixture.Window.get(), c.id);
      // A list with no current row would hand row -1 to ValueOfRow, so this is checked first, with
      // the box's name in the message.
      QVERIFY2(box->currentIndex() >= 0, qPrintable(box->objectName()));
      QCOMPARE(ValueOfRow(box, box->currentIndex()), c.value);
    }
  }

  void PickerWidgetsShowTheCoreLists() {
    // English is loaded because item texts are compared literally below.
    LoadLanguage(langNumEN);
    TCodePageComboBox encoding;
    QCOMPARE(encoding.count(), 14);
    QCOMPARE(encoding.currentText(), ToQString(GetCodePageName(cpUTF8, true)));
    encoding.Picker().SetNaming(GetCodePageCaption);
    encoding.Picker().SetShowItemAutoDetect(true);
    encoding.Picker().SetShowItemKeep(true);
    // Turning on the auto-detect and keep items adds two rows, so 14 becomes 16, with auto-detect
    // first. The visible item count grows to match, so all of them show.
    QCOMPARE(encoding.count(), 16);
    QCOMPARE(encoding.itemText(0), QString("Auto Detect"));
    QCOMPARE(encoding.maxVisibleItems(), 16);
    const int before = encoding.currentIndex();
    // Setting the value 65002 leaves the current row where it was.
    encoding.Picker().SetValue(65002);
    QCOMPARE(encoding.currentIndex(), before);
    encoding.Picker().SetCodePageAsIsoString("WIN-1252");
    QCOMPARE(encoding.currentText(), QString("WIN-1252 (Western European)"));

    TLineBreakComboBox lineBreak;
    lineBreak.Picker().SetShowExtendedItems(false);
    QCOMPARE(lineBreak.count(), 3);
  }

  void LanguageChangeRecaptionsAndKeepsTheChoices() {
    TWindowFixture fixture;
    TMainController& controller = fixture.Window->Controller();
    QComboBox* read = Field(fixture.Window.get(), kCtlCodePageRead);
    QComboBox* bom = Field(fixture.Window.get(), kCtlWriteBOM);
    // The BOM list is moved to its last row before the switches, so its choice can be checked
    // after each one.
    QTest::keyClick(bom, Qt::Key_End);
    const int bomRow = bom->currentIndex();
    // English comes last, so the fixture ends in the language it started with.
    for (int32_t language : {langNumDE, langNumRU, langNumZHSIMP, langNumEN}) {
      controller.Program().SetLanguage(language);
      QCOMPARE(Find<QCheckBox>(fixture.Window.get(), "cb_tab0")->text(), TxtQ(kTxtLineBreaks));
      QCOMPARE(Find<QPushButton>(fixture.Window.get(), "bt_tab1")->text(), TxtQ(kTxtOptions));
      QCOMPARE(Find<QLabel>(fixture.Window.get(), "la_ctl4")->text(), TxtQ(kTxtReadAs) + ":");
      QCOMPARE(read->itemText(0), TxtQ(kTxtAutoDetect));
      // The read list stays on its first row, auto-detect, while that row's caption follows the
      // language.
      QCOMPARE(read->currentIndex(), 0);
      QCOMPARE(bom->itemText(0), TxtQ(kTxtKeep));
      QCOMPARE(bom->currentIndex(), bomRow);
      const QString info = Find<QLabel>(fixture.Window.get(), "la_info3")->text();
      QVERIFY2(info.contains("<a href=\"https://"), qPrintable(info));
    }
  }
};

}  // namespace kalvora::test

// QTEST_MAIN supplies main with the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(kalvora::test::SettingsContainerViewTest)
#include "SettingsContainerViewTest.moc"

#include "editors/UJSpecialCharacter.h"

#include "common/uEnglishCaptions.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "editors/KXDialogControls.h"
#include "platform/TabSheet.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The six character sets, each filling its grid row by row from the top left.
const char16_t mstrDo[] = u"☆★♡◇♤♧※∴∵☏☎⊙◎☞☜▷◁▶◀△▽▲▼○●"
                          u"▨▧▤▥▣▦▩◈▣◐◑□■▒『』【】〓〔〕∼♥◆♣♠♨"
                          u"￣＿│┌─┐└┘├┤┴┬┼━┃┏┓┗┛┣┫"
                          u"┻┳╋┍┑┕┙┝┥┷┯┿┎┒┖┚┠┨┸┰╂"
                          u"┞┟┡┢┦┧┩┪┭┮┱┲┵┶┹┺┽┾╀╁╃╄╅╆╇╈╉╊";

const char16_t mstrKi[] = u"㈜㉿ⓒ♀♂㏂㏘℃℉ℓ№℡™ΩÅÐØÞßæðþ⅓⅔¼½¾⅛⅜⅝⅞ːΣФ˘ЬЯб"
                          u"†‡↑↓↖↗↘↙⇒⇔↔↕←→≪≫￠￡¤￥§ª±μ"
                          u"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ～ˇ˘˝˚˙¶"
                          u"ØøđðħŦÞŒĦĳł"
                          u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
                          u"αβγδεζηθικλμνξοπρστυφχψω";

const char16_t mstrSu[] = u"παßΓ∀∂∃∇∈∋∏∑√∝∞∠∥∧∨∩∪∫∬∮∴∵∽≒＋―±×÷≠≡≤≥≪≫⊂⊃⊆⊇⊙⊥"
                          u"⅓⅔¼½¾⅛⅜⅝⅞₁₂₃₄¹²³⁴ⁿØø‰§ªμ¿¡♩♪♬♭日月火水木金土年㏇"
                          u"㎈㎉㎀㎂㎁㎃㎄㎊㎋㎌㎍㎎㎏㎐㎑㎒㎓㎔㎕㎖㎗㎘㎙㎚"
                          u"㎛㎜㎝㎞㎟㎠㎡㎢㎣㎤㎥㎦㎧㎨㎩㎪㎫㎬㎭㎮㎯㎰㎱㎲㎳㎴㎵㎶㎷㎸㎹㎺㎻㎼㎽"
                          u"㎾㎿㏀㏁㏃㏄㏅㏆㏇㏈㏉㏊㏏㏐㏓㏖㏛㏜㏝đðħŦÞŒĦĳł";

const char16_t mstrWon[] = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮"
                           u"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂"
                           u"㉠㉡㉢㉣㉤㉥㉦㉧㉨㉩㉪㉫㉬㉭㉮㉯㉰㉱㉲㉳㉴㉵㉶㉷㉸㉹㉺㉻"
                           u"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓛⓜⓝⓞⓟⓠⓡⓢⓣⓤⓥⓦⓧⓨⓩ"
                           u"㈀㈁㈂㈃㈄㈅㈆㈇㈈㈉㈊㈋㈌㈍㈎㈏㈐㈑㈒㈓㈔㈕㈖㈗㈘㈙㈚㈛"
                           u"⒜⒝⒞⒟⒠⒡⒢⒣⒤⒥⒦⒧⒨⒩⒪⒫⒬⒭⒮⒯⒰⒱⒲⒳⒴⒵";

const char16_t mstrJPRuss[] = u"ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじす"
                              u"ずせぜそぞただちぢっつづてでとどな"
                              u"にぬねのはばぱひびぴふぶぷへべぺほぼぽまみむ"
                              u"めもゃやゅゆょよらりるれろゎわゐゑをんァ"
                              u"ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズ"
                              u"セゼソゾタダチヂッツヅテデトドナ"
                              u"ニヌネノハバパヒビピフブプヘベペホボポマミム"
                              u"メモャヤュユョヨラリルレロヮワヰヱヲンヴ"
                              u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩ"
                              u"ЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

const char16_t mstrChina1[] = u"豈更車賈滑串句龜龜契金喇奈懶癩羅蘿螺裸邏樂"
                              u"洛烙珞落酪駱亂卵欄爛蘭鸞嵐濫藍襤拉臘蠟廊朗"
                              u"浪狼郎來冷勞擄櫓爐盧老蘆虜路露魯鷺碌祿綠菉"
                              u"錄鹿論壟弄籠聾牢磊賂雷壘屢樓淚漏累縷陋勒肋"
                              u"凜凌稜綾菱陵讀拏樂諾丹寧怒率異北磻便復不泌"
                              u"數索參塞省葉說殺辰沈拾若掠略亮兩凉梁糧良諒"
                              u"量勵呂女廬旅濾礪閭驪麗黎力曆歷轢年憐戀撚漣"
                              u"煉璉秊練聯輦蓮連鍊列劣咽烈裂說廉念捻殮簾獵"
                              u"令囹寧嶺怜玲瑩羚聆鈴零靈領例禮醴隸惡了僚寮"
                              u"尿料樂燎療蓼遼龍暈阮劉杻柳流溜琉留硫紐類六"
                              u"戮陸倫崙淪輪律慄栗率隆利吏履易李梨泥理痢罹"
                              u"裏裡里離匿溺吝燐璘藺隣鱗麟林淋臨立笠粒狀炙"
                              u"識什茶刺切度拓糖宅洞暴輻行降見廓";

// The grids' hints are in Korean, the language of the character sets they offer.
const char16_t EnterHint[] = u"  추가하고 싶은 문자를 더블클릭하거나 Enter키를 치세요.  ";
const char16_t DoubleClickHint[] = u"  추가하고 싶은 문자를 더블클릭하세요  ";

constexpr int CellWidthPx = 16;
constexpr int CellHeightPx = 20;

} // namespace

TfrmJSpecialCharacter::TfrmJSpecialCharacter(QWidget* Owner) : QDialog(Owner)
{
  setObjectName(QStringLiteral("frmJSpecialCharacter"));
  auto* Columns = new QHBoxLayout(this);
  auto* Tabs = new QTabWidget(this);
  Columns->addWidget(Tabs, 1);
  const QString Hint = QString::fromUtf16(DoubleClickHint);
  SgFontDo = AddGrid(Tabs, "TabDo", "SgFontDo", mstrDo, 22, 8, QString::fromUtf16(EnterHint));
  SgFontKi = AddGrid(Tabs, "TabKi", "SgFontKi", mstrKi, 22, 8, Hint);
  SgFontSu = AddGrid(Tabs, "TabSu", "SgFontSu", mstrSu, 22, 8, Hint);
  SgFontWon = AddGrid(Tabs, "TabWon", "SgFontWon", mstrWon, 22, 8, Hint);
  SgFontHira = AddGrid(Tabs, "TabSheet1", "SgFontHira", mstrJPRuss, 21, 12, Hint);
  SgFontChina1 = AddGrid(Tabs, "TabSheet2", "SgFontChina1", mstrChina1, 21, 13, Hint);

  auto* Side = new QVBoxLayout;
  Columns->addLayout(Side);
  auto* Apply = Named(new QGroupBox(this), "cxGroupBox1");
  auto* Choices = new QVBoxLayout(Apply);
  radObj = Named(new QRadioButton(Apply), "radObj");
  radClipboard = Named(new QRadioButton(Apply), "radClipboard");
  radObj->setChecked(true);
  Choices->addWidget(radObj);
  Choices->addWidget(radClipboard);
  Side->addWidget(Apply);
  pSample = Named(new QLabel(QStringLiteral("\u2606"), this), "pSample");
  pSample->setFont(QFont(QStringLiteral("굴림체"), 36));
  pSample->setAlignment(Qt::AlignCenter);
  pSample->setFrameShape(QFrame::Panel);
  pSample->setMinimumSize(96, 96);
  Side->addWidget(pSample, 1);
  Side->addWidget(Named(new QLabel(this), "cxLabel1"));
  SelChar = Named(new QLineEdit(this), "SelChar");
  Side->addWidget(SelChar);
  btnInput = Named(new QPushButton(this), "btnInput");
  btnClose = Named(new QPushButton(this), "btnClose");
  // Enter belongs to the grids and the input box, never to a button.
  btnInput->setAutoDefault(false);
  btnClose->setAutoDefault(false);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(btnInput);
  Buttons->addWidget(btnClose);
  Side->addLayout(Buttons);

  connect(btnInput, &QPushButton::clicked, this, &TfrmJSpecialCharacter::SgFontDoClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmJSpecialCharacter::btnCloseClick);
  ApplyEnglishCaptions(this);
}

QTableWidget* TfrmJSpecialCharacter::AddGrid(QTabWidget* Tabs, const char* PageName, const char* GridName,
                                             const char16_t* Characters, int Columns, int Rows, const QString& Hint)
{
  auto* Page = Named(new TKXTabSheet(Tabs), PageName);
  Page->AddTo(Tabs);
  auto* Grid = Named(new QTableWidget(Rows, Columns, Page), GridName);
  (new QVBoxLayout(Page))->addWidget(Grid);
  Grid->setToolTip(Hint);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setMinimumSectionSize(CellWidthPx);
  Grid->horizontalHeader()->setDefaultSectionSize(CellWidthPx);
  Grid->verticalHeader()->setDefaultSectionSize(CellHeightPx);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setMinimumSize(Columns * CellWidthPx + 4, Rows * CellHeightPx + 4);
  const QList<uint> Letters = QString::fromUtf16(Characters).toUcs4();
  for (qsizetype Index = 0; Index < Letters.size(); ++Index) {
    const char32_t Letter = Letters[Index];
    auto* Cell = new QTableWidgetItem(QString::fromUcs4(&Letter, 1));
    Cell->setTextAlignment(Qt::AlignCenter);
    Grid->setItem(static_cast<int>(Index / Columns), static_cast<int>(Index % Columns), Cell);
  }
  connect(Grid, &QTableWidget::cellDoubleClicked, this, &TfrmJSpecialCharacter::SgFontDoClick);
  connect(Grid, &QTableWidget::currentCellChanged, this,
          [this, Grid](int Row, int Column) { SgFontDoSelectCell(Grid, Row, Column); });
  Grid->installEventFilter(this);
  return Grid;
}

void TfrmJSpecialCharacter::ShowSpeicalFontInput(TKXDesigner* Designer, TKXCustomLabel* objSelect)
{
  CurrDesigner = Designer;
  objCurrSelect = objSelect;
  exec();
}

bool TfrmJSpecialCharacter::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && qobject_cast<QTableWidget*>(Watched) != nullptr) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      SgFontDoClick();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TfrmJSpecialCharacter::SgFontDoClick()
{
  const QString Letter = pSample->text();
  if (radObj->isChecked() && objCurrSelect != nullptr) {
    objCurrSelect->SetCaption(objCurrSelect->Caption() + Letter);
    if (CurrDesigner != nullptr)
      CurrDesigner->viewport()->update();
  }
  SelChar->setText(SelChar->text() + Letter);
}

void TfrmJSpecialCharacter::SgFontDoSelectCell(const QTableWidget* Grid, int Row, int Column)
{
  const QTableWidgetItem* Cell = Grid->item(Row, Column);
  pSample->setText(Cell != nullptr ? Cell->text() : QString());
}

void TfrmJSpecialCharacter::btnCloseClick()
{
  // With "Save to clip board" chosen, closing hands the box's text on.
  if (radClipboard->isChecked())
    QGuiApplication::clipboard()->setText(SelChar->text());
  accept();
}

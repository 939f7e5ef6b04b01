#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uCommonText.h"
#include "shell/uFindCode.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"

#include <QLineEdit>

namespace {

constexpr int ShortestCode = 3;

} // namespace

void TfrmMain::btnCodeSearchClick()
{
  QLineEdit* Code = FSelectSheet->CodeBox();
  if (Code->text().length() < ShortestCode) {
    ShowCatalogMessage(10, this);
    Code->selectAll();
    return;
  }
  if (frmDM == nullptr)
    return;
  TfrmFindCode Find(frmDM->connQuorvel, this);
  if (Settings.mnDefaultFontSize > 0)
    SetFormFont(&Find, Settings.mstrDefaultFont, Settings.mnDefaultFontSize);
  if (!Find.Search(DigitsOnly(Code->text()))) {
    ShowCatalogMessage(11, this);
    Code->selectAll();
    return;
  }
  if (Find.exec() != QDialog::Accepted || Find.Highlighted() == nullptr) {
    Code->selectAll();
    return;
  }
  const TFoundStock Chosen = *Find.Highlighted();
  FSelectSheet->LocateStock(Find.CompanyOfType(Chosen.TypeNo), Chosen.TypeNo, Chosen.LablNo);
}

/*
 * Plays the manual's example jobs on the designer's main window through a TManualWalk, which
 * presses, types and grabs the pictures. A job begins with ChooseStock, which opens the design
 * page, then names its own chapter and adds objects to the label. Where a step opens windows, it
 * hands over a list of callbacks, one for each window in the order they open. A file is named with
 * ChooseFileNext ahead of the step that asks for it. PlaceSelected and DragSelected work on
 * whatever the step before left selected, so nothing that changes the selection may come between.
 */
#include "ManualJobs.h"

#include "ManualCaptions.h"
#include "ManualWalk.h"
#include "PictureFiles.h"

#include "designer/page/KXDGroups.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDSheet.h"
#include "designer/view/KXDesigner.h"
#include "shell/uMain.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

namespace {

// The zoom slider of the status bar, dragged as a user zooms to read the label.
void Zoom(TManualWalk& Walk, int Percent)
{
  // The slider is found by its object name, not by a caption, so a new name in the window must be
  // followed here. Qt keeps the value within the slider's own range.
  Walk.Window().findChild<QSlider*>(QStringLiteral("ZoomBar"))->setValue(Percent);
}

// "Type its place and size into X, Y, Width and Height on the Align Set
// object tab", in millimetres, for the one object selected.
void PlaceSelected(TManualWalk& Walk, double Left, double Top, double Width, double Height)
{
  Walk.ShowTab(Walk.Window(), QStringLiteral("Align Set object"));
  Walk.TypeNumber(Walk.Window(), QStringLiteral("X"), Left);
  Walk.TypeNumber(Walk.Window(), QStringLiteral("Y"), Top);
  Walk.TypeNumber(Walk.Window(), QStringLiteral("Width"), Width);
  Walk.TypeNumber(Walk.Window(), QStringLiteral("Height"), Height);
}

// A press at From on Widget, moved to To and let go, as the mouse drags.
void Drag(QWidget* Widget, QPoint From, QPoint To)
{
  // From and To are in Widget's own coordinates. The short first move starts the drag near the
  // press, and the second brings it to its end, so the widget sees movement before the target is
  // reached.
  QTest::mousePress(Widget, Qt::LeftButton, {}, From);
  QTest::mouseEvent(QTest::MouseMove, Widget, Qt::NoButton, {}, From + QPoint(1, 1));
  QTest::mouseEvent(QTest::MouseMove, Widget, Qt::NoButton, {}, To);
  QTest::mouseRelease(Widget, Qt::LeftButton, {}, To);
}

// "Drag it where it belongs and drag its handles to size it": the one object
// selected dragged until its corner lies Left, Top millimetres into the label,
// then its bottom right handle until it is Width x Height.
void DragSelected(TManualWalk& Walk, double Left, double Top, double Width, double Height)
{
  TKXDesigner& Designer = *Walk.Window().CurrentDesigner();
  // Anything but exactly one selected object gives null here, and so null handles below: both
  // cases end in the same reported disagreement, and nothing is dragged.
  TKXGraphic* Object = Designer.SelectedObjects().size() == 1 ? AsObject(Designer.SelectedObjects().front()) : nullptr;
  TGrabHandles* Handles = Object != nullptr ? Designer.GrabHandlesOf(Object) : nullptr;
  if (Handles == nullptr) {
    Walk.Disagree(QStringLiteral("what was placed is not selected with handles to drag"));
    return;
  }
  // Millimetres are turned into pixels at the zoom in force now, so the drag reaches the same
  // place on the label at another zoom.
  const auto Pixels = [&Designer](double MM) { return Designer.MM2PixelAtZoom(Designer.Zoom(), MM); };
  const TRect Label = Designer.Sheet().PaintBox().Bounds();
  // The label's own origin is added because the object's box is measured in the designer's view,
  // not from the label's corner.
  const QPoint Corner(Label.Left + Pixels(Left), Label.Top + Pixels(Top));
  const QRect Box = Object->BoundsRect().ToQRect();
  // The object is held at its middle, and the drop point is shifted by as much as its corner has
  // to travel. With the corner at (100, 100), the middle at (120, 115) and the target at (140,
  // 130), the mouse goes to (160, 145).
  Drag(Designer.viewport(), Box.center(), Box.center() + Corner - Box.topLeft());
  // The box is read again because the first drag has moved it, and the second drag is reckoned
  // from its present right and bottom edges.
  const QRect Moved = Object->BoundsRect().ToQRect();
  // A point just inside the handle, in the handle's own coordinates, since the second drag is sent
  // to the handle widget and not to the view.
  const QPoint Grip(3, 3);
  // The handle travels from the present edge to the wanted one. With the target corner at x 140, a
  // width of 90 pixels and the right edge now at 189, it moves 140 + 90 - 189 = 41 pixels, to 230.
  // Measuring from the target corner keeps a small miss of the first drag out of the right and
  // bottom edges.
  Drag(&Handles->Handle(8), Grip,
       Grip + QPoint(Corner.x() + Pixels(Width) - Moved.right(), Corner.y() + Pixels(Height) - Moved.bottom()));
}

// "Press Horizontal string on the tool panel and type Text right on the
// card", then drag it where it belongs.
void WriteOnLabel(TManualWalk& Walk, const QString& Text, double Left, double Top)
{
  Walk.Press(Walk.Window(), QStringLiteral("Horizontal string"));
  TKXDesigner& Designer = *Walk.Window().CurrentDesigner();
  // The text is typed straight into the editor that the press opened, so the press has to come
  // first and the editor has to be visible.
  QWidget* Typing = Designer.MemoBox();
  if (Typing == nullptr || !Typing->isVisible()) {
    Walk.Disagree(QStringLiteral("Horizontal string opens no text to type into"));
    return;
  }
  // The text the string starts with is selected: typing replaces it.
  QTest::keyClicks(Typing, Text);
  // The editor is closed before the place is typed, so that the string is finished and the numbers
  // go to the object rather than into the text.
  Designer.CloseInPlaceEditor();
  // Each string gets a box of 52 x 8 mm. At 4 mm from the left it ends at 56 mm, which leaves the
  // card free from there for the code placed at 60 mm.
  PlaceSelected(Walk, Left, Top, 52, 8);
}

// "To print the same label all over the sheet, press Paste on present page
// on the Label Paper tab".
void PasteOnEveryLabel(TManualWalk& Walk)
{
  // The jobs call this last, when the label is finished and its picture is taken, so the picture
  // shows the design before it is pasted over the sheet.
  Walk.ShowTab(Walk.Window(), QStringLiteral("Label Paper"));
  Walk.Press(Walk.Window(), QStringLiteral("Paste on present page"));
}

// "Press Data management on the Data tab", open the list, press Label design
// and place the fields in the field-placement window as Place does, then
// Confirm.
void LinkThroughDataManager(TManualWalk& Walk, const std::function<void(QWidget& Manager)>& InManager,
                            const std::function<void(QWidget& Placement)>& Place)
{
  // The first callback serves the data manager, the second the field-placement window that Label
  // design opens. Both lambdas keep copies of the functions passed in, so they do not depend on
  // the caller's temporaries, but they hold Walk by reference, and it must outlive the call.
  Walk.PressOnRibbonOpening(QStringLiteral("Data"), QStringLiteral("Data management"),
                            {[&Walk, InManager](QWidget& Manager) {
                               InManager(Manager);
                               Walk.Press(Manager, QStringLiteral("Label design"));
                             },
                             [&Walk, Place](QWidget& Placement) {
                               Place(Placement);
                               Walk.Press(Placement, QStringLiteral("Confirm"));
                             }});
}

// "Under Select item choose Field and press >".
void PlaceField(TManualWalk& Walk, QWidget& Placement, const QString& Field)
{
  // The choice must come first, as the button moves the item that is chosen in the list.
  Walk.Choose(Placement, QStringLiteral("Select item"), Field);
  Walk.Press(Placement, QStringLiteral(">"));
}

// "Type the records into the grid": each text into the column headed by its field.
void TypeIntoGrid(TManualWalk& Walk, QWidget& Manager, const QList<QStringList>& Records)
{
  QTableWidget* Grid = nullptr;
  // The loop runs to the end, so with several visible tables the last one found is taken.
  for (auto* Table : Manager.findChildren<QTableWidget*>())
    if (Table->isVisible())
      Grid = Table;
  if (Grid == nullptr) {
    Walk.Disagree(QStringLiteral("the data manager shows no grid to type the records into"));
    return;
  }
  // A record's texts stand in the order of AddressBookFields, while the grid may order its columns
  // otherwise. So each column is found by its heading: the text at index 2 goes under ZIPCODE,
  // wherever that column stands.
  const QStringList Fields = AddressBookFields();
  for (qsizetype Field = 0; Field < Fields.size(); ++Field) {
    int Column = -1;
    // A column without a header item is passed over, as horizontalHeaderItem returns null for it.
    for (int Index = 0; Index < Grid->columnCount(); ++Index)
      if (Grid->horizontalHeaderItem(Index) && Grid->horizontalHeaderItem(Index)->text() == Fields[Field])
        Column = Index;
    if (Column < 0) {
      Walk.Disagree(QStringLiteral("the example table has no field %1").arg(Fields[Field]));
      // A missing field is reported and skipped, and the remaining fields are still typed.
      continue;
    }
    // The table takes ownership of each new item. setItem adds no rows, so the grid must already
    // have one for each record. A record with too few texts leaves empty cells, since value gives
    // an empty string past the end.
    for (int Row = 0; Row < Records.size(); ++Row)
      Grid->setItem(Row, Column, new QTableWidgetItem(Records[Row].value(Field)));
  }
}

// "Choose it in the list at the top": the shown drop-down list that offers Item.
void ChooseOffered(TManualWalk& Walk, QWidget& In, const QString& Item)
{
  for (auto* List : In.findChildren<QComboBox*>()) {
    // findText gives -1 when the list lacks the item, which is why the index is tested before it
    // is used. The first visible list that has the item is taken.
    const int Index = List->findText(Item);
    if (List->isVisible() && Index >= 0) {
      List->setCurrentIndex(Index);
      // Setting the index in code does not emit activated, which Qt keeps for a choice by the
      // user, so it is emitted by hand for whatever listens to it.
      emit List->activated(Index);
      return;
    }
  }
  Walk.Disagree(QStringLiteral("no list offers the example table %1").arg(Item));
}

} // namespace

// The paths are built by Output, which reads the member Folder, so Folder must be declared ahead
// of the path members in the class: members are initialised in the order of their declaration, not
// of this list.
TManualFiles::TManualFiles(const QString& Folder)
    : Folder(Folder), AddressBook(Output(QStringLiteral("Customers.sqlite"))),
      GuestList(Output(QStringLiteral("Guests.sqlite"))), Logo(Output(QStringLiteral("Logo.png"))),
      Album(Output(QStringLiteral("Album")))
{
  // Making the album's folder also makes the folder above it, where the other example files go, so
  // this has to come before the writing.
  QDir().mkpath(Album);
  WriteAddressBook(AddressBook);
  WriteGuestList(GuestList);
  WriteLogo(Logo);
  WriteAlbum(Album);
}

// Only joins the path and creates nothing, so it serves both for the example files and for files
// that a job is yet to save.
QString TManualFiles::Output(const QString& Name) const
{
  return QDir(Folder).filePath(Name);
}

void ChooseStock(TManualWalk& Walk, const QString& Type, const QString& Code, const char* Picture)
{
  // The caller names its own chapter after this returns, so these steps count under the choice of
  // the stock and not under the job.
  Walk.Chapter(QStringLiteral("Choosing a label stock"));
  TfrmMain& Window = Walk.Window();
  // The lists are set from the widest choice to the narrowest, first the sheets, then the product
  // type, then the code, as a user works down the page.
  Walk.Choose(Window, QStringLiteral("Classify sheets"), QStringLiteral("Avery"));
  Walk.Choose(Window, QStringLiteral("Classify products"), Type);
  Walk.Choose(Window, QStringLiteral("Product code"), Code);
  Walk.ExpectCaptions(Window,
                      {QStringLiteral("Select product"), QStringLiteral("Preview"), QStringLiteral("Landscape"),
                       QStringLiteral("Search by product code"), QStringLiteral("Search"),
                       QStringLiteral("Recently used label"), QStringLiteral("Initialize"), QStringLiteral("Open")});
  // A null Picture skips the grab. Two jobs choose the same address label, and only one passes a
  // name, so the picture is written once. It is taken before Confirm, while the page still shows
  // the choices.
  if (Picture != nullptr)
    Walk.Picture(Window, Picture);
  Walk.Press(Window, QStringLiteral("Confirm"));
}

void MakeAddressLabels(TManualWalk& Walk, const TManualFiles& Files)
{
  ChooseStock(Walk, QStringLiteral("Address Labels"), QStringLiteral("5160"), "stock-page");
  Walk.Chapter(QStringLiteral("Address labels"));
  // The address book is named before the data manager opens, because the press on Open MDB, EXCEL
  // data inside the callback is what asks for a file.
  Walk.ChooseFileNext(Files.AddressBook);
  LinkThroughDataManager(
      Walk,
      [&Walk](QWidget& Manager) {
        Walk.Press(Manager, QStringLiteral("Open MDB, EXCEL data"));
        Walk.Picture(Manager, "data-manager");
      },
      [&Walk](QWidget& Placement) {
        Walk.ExpectCaptions(Placement,
                            {QStringLiteral("Select item"), QStringLiteral("Selected item"), QStringLiteral(">")});
        // All fields are taken over at once here, while the name badges choose theirs one by one.
        Walk.Press(Placement, QStringLiteral(">>"));
        Walk.Picture(Placement, "field-placement");
      });
  Walk.ExpectCaptions(Walk.Window(),
                      {QStringLiteral("First data"), QStringLiteral("Previous data"), QStringLiteral("Next data"),
                       QStringLiteral("Last data"), QStringLiteral("Search data"), QStringLiteral("Data window"),
                       QStringLiteral("Close data"), QStringLiteral("Load field"), QStringLiteral("Data Wizard")});
  Zoom(Walk, 200);
  // Grabbed before the barcode is added, so the picture shows the linked address fields alone.
  Walk.Picture(Walk.Window(), "design");

  Walk.PressOpening(Walk.Window(), QStringLiteral("Barcode"), {[&Walk](QWidget& Barcode) {
                      Walk.ExpectCaptions(Barcode, {QStringLiteral("Manual input"), QStringLiteral("Serial number"),
                                                    QStringLiteral("Initial value"), QStringLiteral("Increased value"),
                                                    QStringLiteral("Header"), QStringLiteral("Footer"),
                                                    QStringLiteral("Font type"), QStringLiteral("Background color"),
                                                    QStringLiteral("Barcode Color"), QStringLiteral("Contents display"),
                                                    QStringLiteral("Rotate barcode"), QStringLiteral("Save")});
                      Walk.Choose(Barcode, QStringLiteral("Types of barcodes"), QStringLiteral("Code 128"));
                      // The same caption is used twice, for a box to tick and for a list to choose
                      // from. ControlCaptioned can tell them apart by the kind of control asked
                      // for: a check box is returned itself, a list is looked for beside or under
                      // it.
                      Walk.Tick(Barcode, QStringLiteral("Field connection"));
                      Walk.Choose(Barcode, QStringLiteral("Field connection"), QStringLiteral("Postcode"));
                      Walk.Picture(Barcode, "barcode-dialog");
                      Walk.Press(Barcode, QStringLiteral("Confirm"));
                    }});
  // Dragged where it belongs: beside the address, clear of its lines.
  PlaceSelected(Walk, 40, 3, 24, 12);
}

void MakeNameBadges(TManualWalk& Walk, const TManualFiles& Files)
{
  ChooseStock(Walk, QStringLiteral("Name Badge Labels"), QStringLiteral("5395"));
  Walk.Chapter(QStringLiteral("Name badges with pictures"));
  Walk.ChooseFileNext(Files.GuestList);
  LinkThroughDataManager(
      Walk, [&Walk](QWidget& Manager) { Walk.Press(Manager, QStringLiteral("Open MDB, EXCEL data")); },
      [&Walk](QWidget& Placement) {
        // Only these two fields become text. Photo is left out here because it is placed below as
        // a picture, through Image Field Settings.
        PlaceField(Walk, Placement, QStringLiteral("Name"));
        PlaceField(Walk, Placement, QStringLiteral("Company"));
      });

  Walk.PressOpening(Walk.Window(), QStringLiteral("Image Field Settings"), {[&Walk](QWidget& Portrait) {
                      Walk.ExpectCaptions(Portrait, {QStringLiteral("Preview")});
                      Walk.ExpectOffers(Portrait, QStringLiteral("Horizontal / Vertical Alignment"),
                                        {QStringLiteral("Image optimization"),
                                         QStringLiteral("Adjust in line with the ratio of original size")});
                      Walk.Choose(Portrait, QStringLiteral("Select Field"), QStringLiteral("Photo"));
                      Walk.Picture(Portrait, "image-field-dialog");
                      Walk.Press(Portrait, QStringLiteral("Confirm"));
                    }});
  // The portrait must still be selected from the window just confirmed. It covers 4 to 34 mm
  // across and 14 to 54 mm down, clear of the logo, which starts at 56 mm.
  DragSelected(Walk, 4, 14, 30, 40);

  // Two windows follow one press: first the file window, then the one for the picture's settings.
  // The path is copied into the first callback.
  Walk.PressOpening(Walk.Window(), QStringLiteral("Image"),
                    {[&Walk, Logo = Files.Logo](QWidget& Open) { Walk.TypeFileName(Open, Logo); },
                     [&Walk](QWidget& Picture) {
                       Walk.ExpectCaptions(Picture, {QStringLiteral("Change image file...")});
                       Walk.Picture(Picture, "picture-dialog");
                       Walk.Press(Picture, QStringLiteral("Confirm"));
                     }});
  DragSelected(Walk, 56, 4, 26, 26);
  Walk.ExpectCaptions(Walk.Window(), {QStringLiteral("Font"), QStringLiteral("Home"), QStringLiteral("Image"),
                                      QStringLiteral("Image edit")});
  // The zoom is raised only for the picture, after both drags. The drags measure at the zoom of
  // their own moment, so they do not rely on this value.
  Zoom(Walk, 150);
  Walk.Picture(Walk.Window(), "badge-design");
}

// The order is a rule that MakeBusinessCards relies on: it takes single entries by index for the
// strings, and pairs all six with the input boxes of the QR code by position.
QStringList BusinessCardDetails()
{
  return {QStringLiteral("Ada Brightwell"),
          QStringLiteral("Brightwell Joinery"),
          QStringLiteral("12 Mill Lane, Oxbridge OX1 2AB"),
          QStringLiteral("+44 1865 555 0142"),
          QStringLiteral("ada@brightwell.example"),
          QStringLiteral("https://brightwell.example")};
}

void MakeBusinessCards(TManualWalk& Walk)
{
  ChooseStock(Walk, QStringLiteral("Business Cards"), QStringLiteral("8414"));
  Walk.Chapter(QStringLiteral("Business cards with QR codes"));
  const QStringList Details = BusinessCardDetails();
  // Only the entries 0, 1 and 3 are written as text. The others appear in the QR code alone, which
  // holds all six.
  WriteOnLabel(Walk, Details[0], 4, 4);
  WriteOnLabel(Walk, Details[1], 4, 14);
  WriteOnLabel(Walk, Details[3], 4, 38);
  Walk.PressOpening(
      Walk.Window(), QStringLiteral("2D barcode"), {[&Walk](QWidget& Code) {
        Walk.ExpectCaptions(Code, {QStringLiteral("Phone2"), QStringLiteral("Memo"), QStringLiteral("Preview"),
                                   QStringLiteral("Initialize"), QStringLiteral("Background color"),
                                   QStringLiteral("Barcode Color"), QStringLiteral("Transparent background"),
                                   QStringLiteral("Rotate barcode"), QStringLiteral("Save"),
                                   QStringLiteral("Field connection")});
        Walk.Choose(Code, QStringLiteral("2D barcode Type"), QStringLiteral("QR Code"));
        Walk.Choose(Code, QStringLiteral("Classification"), QStringLiteral("Business card"));
        const QStringList Details = BusinessCardDetails();
        // Runs parallel to the details: box 1, Company, gets entry 1, and box 3, Phone1, gets
        // entry 3. A detail added or moved in BusinessCardDetails needs the same change here, or
        // texts land in the wrong boxes.
        const QStringList Boxes{QStringLiteral("Name"),   QStringLiteral("Company"), QStringLiteral("Address"),
                                QStringLiteral("Phone1"), QStringLiteral("E-Mail"),  QStringLiteral("URL")};
        for (qsizetype Box = 0; Box < Boxes.size(); ++Box)
          Walk.Type(Code, Boxes[Box], Details[Box]);
        // Pressed when all boxes are filled and before the picture, so that the picture shows the
        // code made from these texts.
        Walk.Press(Code, QStringLiteral("Create QR Code"));
        Walk.Picture(Code, "qr-dialog");
        Walk.Press(Code, QStringLiteral("Confirm"));
      }});
  // Its handles dragged to size it, beside the texts.
  PlaceSelected(Walk, 60, 14, 26, 26);
  Walk.ExpectCaptions(Walk.Window(), {QStringLiteral("Label Paper"), QStringLiteral("Paste on present page")});
  Zoom(Walk, 200);
  Walk.Picture(Walk.Window(), "card-design");
  PasteOnEveryLabel(Walk);
}

void MakeCdLabel(TManualWalk& Walk, const TManualFiles& Files)
{
  ChooseStock(Walk, QStringLiteral("CD/DVD Labels"), QStringLiteral("8676"));
  Walk.Chapter(QStringLiteral("CD labels with track lists"));
  // The title goes round the disc through the circular shape, which is chosen after the text is
  // typed and before the picture is taken.
  Walk.PressOpening(Walk.Window(), QStringLiteral("Word art"), {[&Walk](QWidget& Title) {
                      Walk.ExpectCaptions(Title, {QStringLiteral("Rotation"), QStringLiteral("Font...")});
                      Walk.Type(Title, QStringLiteral("Contents"), QStringLiteral("The Millers - Harbour Lights"));
                      Walk.Choose(Title, QStringLiteral("Shape"), QStringLiteral("Circular(CD Label)"));
                      Walk.Picture(Title, "word-art-dialog");
                      Walk.Press(Title, QStringLiteral("Confirm"));
                    }});

  // This names a folder, not a file: MP3 File Read, pressed in the window below, reads the album
  // from it.
  Walk.ChooseFileNext(Files.Album);
  Walk.PressOpening(
      Walk.Window(), QStringLiteral("MP3 automatic reading"), {[&Walk](QWidget& Tracks) {
        Walk.ExpectCaptions(Tracks, {QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Time")});
        Walk.Press(Tracks, QStringLiteral("MP3 File Read"));
        Walk.Picture(Tracks, "track-list");
        Walk.Press(Tracks, QStringLiteral("Confirm"));
      }});
  // The typing ends as when the user clicks beside the text.
  Walk.Window().CurrentDesigner()->CloseInPlaceEditor();
  // Taken after the text editor is closed, so the picture shows the finished track list rather
  // than text being edited.
  Walk.Picture(Walk.Window(), "cd-design");
  PasteOnEveryLabel(Walk);
}

// These must match the headings of the example table letter for letter, as TypeIntoGrid compares
// them exactly. Their order is also the order of the texts in a record handed to MakeAddressBook.
QStringList AddressBookFields()
{
  return {QStringLiteral("NAME"), QStringLiteral("COMPANY"), QStringLiteral("ZIPCODE"), QStringLiteral("ADDRESS1")};
}

// Here the second callback serves the save window, which opens from Save Data while the first
// callback is still at work in the manager. The placement window comes third, after Label design.
// Changing the order of those two presses means changing the order of the callbacks. Records and
// Book are copied into the callbacks that use them.
void MakeAddressBook(TManualWalk& Walk, const QString& Book, const QList<QStringList>& Records)
{
  ChooseStock(Walk, QStringLiteral("Address Labels"), QStringLiteral("5160"));
  Walk.Chapter(QStringLiteral("The data manager"));
  // Save Data asks for the workbook's name in a file window of its own.
  Walk.PressOnRibbonOpening(QStringLiteral("Data"), QStringLiteral("Data management"),
                            {[&Walk, Records](QWidget& Manager) {
                               Walk.ExpectCaptions(Manager, {QStringLiteral("Data creation"),
                                                             QStringLiteral("Example table"),
                                                             QStringLiteral("Field name"),
                                                             QStringLiteral("Field type"),
                                                             QStringLiteral("Size"),
                                                             QStringLiteral("Group name"),
                                                             QStringLiteral("Next"),
                                                             QStringLiteral("File name"),
                                                             QStringLiteral("Open MDB, EXCEL data"),
                                                             QStringLiteral("Open Data"),
                                                             QStringLiteral("Open recent file"),
                                                             QStringLiteral("Open selected file"),
                                                             QStringLiteral("Delete selected file"),
                                                             QStringLiteral("Delete All"),
                                                             QStringLiteral("Group"),
                                                             QStringLiteral("field"),
                                                             QStringLiteral("Add data"),
                                                             QStringLiteral("Delete data"),
                                                             QStringLiteral("|<"),
                                                             QStringLiteral("<"),
                                                             QStringLiteral(">"),
                                                             QStringLiteral(">|"),
                                                             QStringLiteral("Initialize sort"),
                                                             QStringLiteral("Add"),
                                                             QStringLiteral("Delete"),
                                                             QStringLiteral("Copy"),
                                                             QStringLiteral("Move"),
                                                             QStringLiteral("Add field"),
                                                             QStringLiteral("Find / Replace"),
                                                             QStringLiteral("Field to search"),
                                                             QStringLiteral("Find"),
                                                             QStringLiteral("replace"),
                                                             QStringLiteral("Contents to be changed"),
                                                             QStringLiteral("replace All"),
                                                             QStringLiteral("Style batch application"),
                                                             QStringLiteral("Save to Excel file"),
                                                             QStringLiteral("Compress and extract data file"),
                                                             QStringLiteral("Close data"),
                                                             QStringLiteral("Saved location")});
                               Walk.Press(Manager, QStringLiteral("Easy data creation"));
                               // The example table has to be chosen before the records are typed,
                               // because it brings the columns whose headings TypeIntoGrid looks
                               // for.
                               ChooseOffered(Walk, Manager, QStringLiteral("BASIC_ADDRBOOK"));
                               TypeIntoGrid(Walk, Manager, Records);
                               // Grabbed with the records typed in and before saving, so the
                               // picture shows the filled grid.
                               Walk.Picture(Manager, "data-creation");
                               Walk.Press(Manager, QStringLiteral("Save Data"));
                               Walk.Press(Manager, QStringLiteral("Label design"));
                             },
                             [&Walk, Book](QWidget& Save) { Walk.TypeFileName(Save, Book); },
                             [&Walk](QWidget& Placement) {
                               Walk.Press(Placement, QStringLiteral(">>"));
                               Walk.Press(Placement, QStringLiteral("Confirm"));
                             }});
}

// With Records true the design must already be linked to data, as in the address label job, since
// the data options are ticked. Otherwise the sheet is printed as it stands. A null Picture prints
// without grabbing the window.
void PrintToPdf(TManualWalk& Walk, bool Records, const QString& Pdf, const char* Picture)
{
  Walk.Chapter(QStringLiteral("Printing"));
  // Named before the preview opens, because printing to the PDF file at the end of the callback
  // asks where to write.
  Walk.ChooseFileNext(Pdf);
  Walk.PressOnRibbonOpening(QStringLiteral("Home"), QStringLiteral("Print Preview"),
                            {[&Walk, Records, Picture](QWidget& Print) {
                              if (Records) {
                                Walk.Tick(Print, QStringLiteral("Data unit"));
                                Walk.Tick(Print, QStringLiteral("Print all data"));
                                Walk.ExpectCaptions(Print, {QStringLiteral("number of repeated data")});
                              } else {
                                Walk.Tick(Print, QStringLiteral("Sheet unit"));
                              }
                              Walk.ExpectCaptions(Print, {QStringLiteral("Printer setting"),
                                                          QStringLiteral("Print settings"),
                                                          QStringLiteral("Print data in selected area"),
                                                          QStringLiteral("Label unit"),
                                                          QStringLiteral("Sheet unit"),
                                                          QStringLiteral("Preview only first page"),
                                                          QStringLiteral("Set the direction and location"),
                                                          QStringLiteral("Starting location of first page"),
                                                          QStringLiteral("Row"),
                                                          QStringLiteral("Column"),
                                                          QStringLiteral("Print direction setting"),
                                                          QStringLiteral("Adjust printer margin"),
                                                          QStringLiteral("Print Cutting"),
                                                          QStringLiteral("First"),
                                                          QStringLiteral("Previous"),
                                                          QStringLiteral("Next"),
                                                          QStringLiteral("Last"),
                                                          QStringLiteral("Enlarge"),
                                                          QStringLiteral("Reduce"),
                                                          QStringLiteral("Adjust"),
                                                          QStringLiteral("Close")});
                              // The printer is chosen before the picture, so the picture shows the
                              // PDF file as the target, and Print comes last.
                              Walk.Choose(Print, QStringLiteral("Printer"), QStringLiteral("PDF file"));
                              if (Picture != nullptr)
                                Walk.Picture(Print, Picture);
                              Walk.Press(Print, QStringLiteral("Print"));
                            }});
}

void SaveAndOpenAgain(TManualWalk& Walk, const QString& Package)
{
  Walk.Chapter(QStringLiteral("Saving designs and packages"));
  Walk.ShowTab(Walk.Window(), QStringLiteral("Home"));
  Walk.ExpectCaptions(Walk.Window(), {QStringLiteral("File"), QStringLiteral("Save"), QStringLiteral("New"),
                                      QStringLiteral("Sample Design")});
  // The path is given twice, once for the file window of Save As and once for that of Open. Saving
  // comes first, so that the package exists when it is opened, and the window then goes on with
  // the design as read back from it.
  Walk.ChooseFileNext(Package);
  Walk.PressOnRibbon(QStringLiteral("Home"), QStringLiteral("Save As"));
  Walk.ChooseFileNext(Package);
  Walk.PressOnRibbon(QStringLiteral("Home"), QStringLiteral("Open"));
}

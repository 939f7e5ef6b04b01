#include "ManualOutline.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

class TOutlineWriter {
public:
  explicit TOutlineWriter(QPDF& Pdf) : FPdf(Pdf), FPages(QPDFPageDocumentHelper(Pdf).getAllPages()) {}

  // Where a heading stands, as the reader's view should open on it.
  QPDFObjectHandle Destination(const TManualHeading& Heading) const
  {
    QPDFObjectHandle Page = FPages.at(static_cast<size_t>(Heading.Page)).getObjectHandle();
    const double PageTop = Page.getKey("/MediaBox").getArrayItem(3).getNumericValue();
    return QPDFObjectHandle::newArray({Page, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                                       QPDFObjectHandle::newReal(PageTop - Heading.Top, 2),
                                       QPDFObjectHandle::newNull()});
  }

  void WriteOutline(const TManualHeadings& Headings)
  {
    QPDFObjectHandle Outlines = FPdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    std::vector<QPDFObjectHandle> Chapters;
    std::vector<QPDFObjectHandle> Sections;
    for (const TManualHeading& Heading : Headings) {
      if (Heading.Level > 1 && !Chapters.empty()) {
        Sections.push_back(Item(Heading, Chapters.back()));
        continue;
      }
      if (!Chapters.empty())
        Link(Chapters.back(), Sections);
      Sections.clear();
      Chapters.push_back(Item(Heading, Outlines));
    }
    if (!Chapters.empty())
      Link(Chapters.back(), Sections);
    Link(Outlines, Chapters);
    // Every chapter shows its sections: the count is of every item shown.
    Outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(Headings.size())));
    FPdf.getRoot().replaceKey("/Outlines", Outlines);
    FPdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
  }

  // A link to "#name" leads to the heading of that anchor instead of asking
  // the reader to open a web address.
  void ReplaceLinks(const TManualHeadings& Headings)
  {
    for (QPDFPageObjectHelper& Page : FPages) {
      for (QPDFAnnotationObjectHelper& Annotation : Page.getAnnotations("/Link")) {
        QPDFObjectHandle Link = Annotation.getObjectHandle();
        QPDFObjectHandle Action = Link.getKey("/A");
        if (!Action.isDictionary() || !Action.getKey("/URI").isString())
          continue;
        const QString Address = QString::fromStdString(Action.getKey("/URI").getUTF8Value());
        for (const TManualHeading& Heading : Headings) {
          if (Heading.Anchor != Address)
            continue;
          Link.removeKey("/A");
          Link.replaceKey("/Dest", Destination(Heading));
          break;
        }
      }
    }
  }

private:
  QPDFObjectHandle Item(const TManualHeading& Heading, const QPDFObjectHandle& Parent)
  {
    QPDFObjectHandle Entry = FPdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    Entry.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Heading.Title.toStdString()));
    Entry.replaceKey("/Parent", Parent);
    Entry.replaceKey("/Dest", Destination(Heading));
    return Entry;
  }

  // Chains Children under Parent, in their order, all shown.
  static void Link(QPDFObjectHandle Parent, const std::vector<QPDFObjectHandle>& Children)
  {
    if (Children.empty())
      return;
    for (size_t Index = 0; Index < Children.size(); ++Index) {
      QPDFObjectHandle Child = Children[Index];
      if (Index > 0)
        Child.replaceKey("/Prev", Children[Index - 1]);
      if (Index + 1 < Children.size())
        Child.replaceKey("/Next", Children[Index + 1]);
    }
    Parent.replaceKey("/First", Children.front());
    Parent.replaceKey("/Last", Children.back());
    Parent.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(Children.size())));
  }

  QPDF& FPdf;
  std::vector<QPDFPageObjectHelper> FPages;
};

} // namespace

bool AddOutlineAndLinks(const QString& File, const TManualHeadings& Headings)
{
  const QString Written = File + QStringLiteral(".outlined");
  try {
    QPDF Pdf;
    Pdf.processFile(File.toStdString().c_str());
    TOutlineWriter Outline(Pdf);
    Outline.WriteOutline(Headings);
    Outline.ReplaceLinks(Headings);
    // The writer opens its file only in write() and keeps the name's pointer until then.
    const std::string WrittenName = Written.toStdString();
    QPDFWriter Writer(Pdf, WrittenName.c_str());
    Writer.write();
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "build_manual: cannot add the bookmarks to %s: %s\n", qPrintable(File), Error.what());
    QFile::remove(Written);
    return false;
  }
  QFile::remove(File);
  return QFile::rename(Written, File);
}

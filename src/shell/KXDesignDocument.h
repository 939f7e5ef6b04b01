#pragma once

#include <memory>
#include <vector>

class TKXPageModel;

// The main window's document: its page models in order, each at the number
// its page was made with. A deleted page leaves its number empty, so the
// numbers of the pages after it stay as they were; the views show these
// models and never own them.
class TKXDesignDocument {
public:
  TKXDesignDocument();
  ~TKXDesignDocument();
  TKXDesignDocument(const TKXDesignDocument&) = delete;
  TKXDesignDocument& operator=(const TKXDesignDocument&) = delete;

  // Makes a page at the next number and gives it back.
  TKXPageModel& Add();
  // Takes the page of number PageNo away; its number stays empty.
  void Remove(int PageNo);
  void Clear();

  // How many numbers were given out, and how many pages live.
  int Numbers() const { return static_cast<int>(FPages.size()); }
  int Count() const;
  // The page of number PageNo, none for a number not given out or emptied.
  TKXPageModel* Page(int PageNo) const;
  // The live pages in order.
  std::vector<TKXPageModel*> Pages() const;

private:
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
};

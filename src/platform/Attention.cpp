#include "platform/Attention.h"

#include <QApplication>

#include <utility>

namespace {

TAttentionTaker& Taker()
{
  static TAttentionTaker Installed;
  return Installed;
}

} // namespace

void AskForAttention(QWidget& Window)
{
  if (Taker())
    Taker()(Window);
  else
    QApplication::alert(&Window);
}

TAttentionTaker SetAttentionTaker(TAttentionTaker Next)
{
  return std::exchange(Taker(), std::move(Next));
}

#pragma once

#include <QList>
#include <QSize>

// The image of an icon file with images of Sizes that a picture takes: the
// one nearest Asked (the larger of two as near), or the largest when Asked
// is no size; -1 for none.
int IconImageIndex(const QList<QSize>& Sizes, QSize Asked = {});

#pragma once

#include "views/widgets/chip.h"

#include <QStringList>

class QWidget;

namespace tag_flow {

// The texts as chips of `style`, left to right, wrapping onto new lines when the width runs out; each chip is named
// `chipName`.
QWidget *tags(const QStringList &texts, const ChipStyle &style, const QString &chipName, QWidget *parent = nullptr);

} // namespace tag_flow

/*
 * Makes a plain action with the caption; Url stays empty and Tag 0 until set.
 */
#include "common/TMenuItemExtended.h"

TMenuItemExtended::TMenuItemExtended(const QString &caption, QObject *parent) : QAction(caption, parent) {}

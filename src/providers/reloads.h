#pragma once

#include <QCoroTask>

// The list holders' reloads, one a list: what a saved change touches is reloaded through these, so that every screen
// of that list shows the change (the screens give them to their Outcome::Landing).
namespace reloads {
QCoro::Task<void> customers();
QCoro::Task<void> orders();
QCoro::Task<void> transactions();
QCoro::Task<void> employees();
QCoro::Task<void> products();
QCoro::Task<void> productCategories();
QCoro::Task<void> catalogues();
QCoro::Task<void> modelCategories();
} // namespace reloads

#include "desktop/Announcer.h"

#include <QWidget>

namespace vq::view {

void Announcer::say(QWidget* /*over*/, const std::string& /*text*/) {}

}  // namespace vq::view

#pragma once

#include <QString>

namespace kobanza::club {

// The grade name the club shows for a points value ("師範" down to "20級").
QString gradeOfPoints(int points);

} // namespace kobanza::club

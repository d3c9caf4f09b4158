# The tournament-records part of the record window ("大会棋譜"): the
# window's folder and its tests compile these sources.
set(KOBANZA_TOURNAMENT_RECORDS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tournament_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tournament_records.h
)

// Groups (Gun): building from the chain links, relation lists, enemies, eye
// counts, the weak-group check, life and death, capturing races and seki.
#pragma once

#include "goban.h"

namespace quorban {

void resetGunTable(Goban &g);
// Gathers chains linked through their link lists into groups (scan order).
void buildGroups(Engine &e);
// Relation list of every group from the relations stored at empty points.
void buildRelationLists(Engine &e);
// Enemy groups near each group.
void buildEnemyLists(Engine &e);

// Sets the group's verdict on the group, its chains and the dead map.
void setGroupDead(Engine &e, Gun &gun, int value);
// True when every chain of the group is dead (then the group is dead too).
bool allChainsDead(Engine &e, Gun &gun);

// Eye evaluation of every group's regions (steps that repeat it).
void evaluateAllJi(Engine &e);
// eyeCount = the sum of the regions' eye values, for every group.
void countEyes(Engine &e);
// Free points of groups short of eyes.
void collectFreePoints(Engine &e);
// Linked-group eye counts and the weak-group check; runs itself once more
// when the first pass killed a group.
void weakGroupStep(Engine &e);
// Builds and evaluates every region again from the current verdicts.
void rebuildRegions(Engine &e);
// Life and death, capturing races, seki, double losses and the pass over
// groups whose eye space holds enemy stones.
void lifeAndDeath(Engine &e);

// Race liberties of a group (its liberties and its linked groups').
int raceLiberties(Engine &e, const Gun &gun);
// A chain of the group next to which the opponent can play without self-atari.
bool hasApproachableChain(const Engine &e, const Gun &gun);

} // namespace quorban

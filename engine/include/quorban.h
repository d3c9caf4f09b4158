// Quorban: position analysis of a finished Go position.
//
// The whole public interface of libquorban.so. Every export is a plain C
// function; every argument and every result is a 16-bit signed integer.
//
// Calling sequence: QuorStart, SetBanSize(n), SetGoban(x, y, colour) for every
// point, ThinkDeathAndJi, GetStatus for every point (and any accessor),
// QuorEnd. ThinkDeathAndJi may be called again after more SetGoban calls.
//
// Conventions:
//  - x is the column, y the row, both 1..n; 0 and n+1 form the edge ring.
//  - Colours: 0 empty, 1 black, 2 white, 3 edge (never passed in).
//  - Object numbers (chain, group, region) start at 1; 0 means "none".
//    Element indices into an object's lists start at 0.
//  - Booleans are 1 or 0.
//  - Accessors do not check the call state. Out-of-range numbers or indices,
//    and calls outside a completed analysis, return 0.
#ifndef QUORBAN_H
#define QUORBAN_H

#include <stdint.h>

#if defined(_WIN32)
#  define QUORBAN_API __declspec(dllexport)
#else
#  define QUORBAN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Lifecycle and input ------------------------------------------------

// Creates the analysis and scratch boards (size 19); call state 1.
QUORBAN_API void QuorStart(void);
// Destroys both boards; call state 0.
QUORBAN_API void QuorEnd(void);
// Needs call state >= 1. Sets the board size (2..21; other sizes are
// ignored), writes the edge ring of both boards; call state 2.
QUORBAN_API void SetBanSize(int16_t n);
// Needs call state 2. Writes colour (0, 1 or 2) at (x, y) on both boards.
// Points off the board and other colours are ignored.
QUORBAN_API void SetGoban(int16_t x, int16_t y, int16_t colour);

// ---- Analysis and verdict ------------------------------------------------

// -1: call state below 2, nothing done.
//  0: analysis done, every empty region decided.
//  1: analysis done, at least one empty region undecided.
// -2: the analysis failed; the engine is reset for the next call.
QUORBAN_API int16_t ThinkDeathAndJi(void);

// -1 if the call state is below 2; otherwise the verdict of the point:
// empty point: 0 neutral, 1 black territory, 2 white territory,
//              4 false eye still to be filled, 5 owner must still add a stone,
//              7 undecided leaning black, 8 undecided leaning white;
// stone:       3 dead, 6 dead on a false-eye point, 9 alive.
QUORBAN_API int16_t GetStatus(int16_t x, int16_t y);

// ---- Point accessors -----------------------------------------------------

QUORBAN_API int16_t GetRenNo(int16_t x, int16_t y);
QUORBAN_API int16_t GetGunNo(int16_t x, int16_t y);
QUORBAN_API int16_t GetJiNo(int16_t x, int16_t y);
QUORBAN_API int16_t GetKKc(int16_t x, int16_t y);
QUORBAN_API int16_t GetKankeiX(int16_t x, int16_t y, int16_t i);
QUORBAN_API int16_t GetKankeiY(int16_t x, int16_t y, int16_t i);
QUORBAN_API int16_t GetKankeiDo(int16_t x, int16_t y, int16_t i);
QUORBAN_API int16_t GetToru(int16_t colour, int16_t x, int16_t y);
QUORBAN_API int16_t GetUtenai(int16_t colour, int16_t x, int16_t y);
QUORBAN_API int16_t GetUtuTrr(int16_t colour, int16_t x, int16_t y);
QUORBAN_API int16_t GetJiSts(int16_t x, int16_t y);

// ---- Chain and empty-region accessors (r = chain or region number) -------

QUORBAN_API int16_t RenGetIsiSu(int16_t r);
QUORBAN_API int16_t RenGetIsiIro(int16_t r);
QUORBAN_API int16_t RenGetYosoX(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetYosoY(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetMsu(int16_t r, int16_t k);
QUORBAN_API int16_t RenGetRkuuX(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetRkuuY(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetMrenSu(int16_t r);
QUORBAN_API int16_t RenGetMrenNo(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetGrenSu(int16_t r);
QUORBAN_API int16_t RenGetGrenNo(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetGunNo(int16_t r);
QUORBAN_API int16_t RenGetDeath(int16_t r);
QUORBAN_API int16_t RenGetGunDeath(int16_t r);
QUORBAN_API int16_t RenGetSichoTrr(int16_t r);
QUORBAN_API int16_t RenGetSichoTejunSu(int16_t r);
QUORBAN_API int16_t RenGetSichoX(int16_t r, int16_t i);
QUORBAN_API int16_t RenGetSichoY(int16_t r, int16_t i);

// ---- Group accessors (g = group number) ------------------------------------

QUORBAN_API int16_t GunGetRenSu(int16_t g);
QUORBAN_API int16_t GunGetRenNo(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetIsiSu(int16_t g);
QUORBAN_API int16_t GunGetYosoX(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetYosoY(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetJiSu(int16_t g);
QUORBAN_API int16_t GunGetJiNo(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetMeSu(int16_t g);
QUORBAN_API int16_t GunGetFreeSu(int16_t g);
QUORBAN_API int16_t GunGetDameSu(int16_t g);
QUORBAN_API int16_t GunGetDameSuInSide(int16_t g);
QUORBAN_API int16_t GunGetDameSuOutSide(int16_t g);
QUORBAN_API int16_t GunGetDameInX(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetDameInY(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetDameOutX(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetDameOutY(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetMgunSu(int16_t g);
QUORBAN_API int16_t GunGetMgunNo(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetLinkGunSu(int16_t g);
QUORBAN_API int16_t GunGetLinkGunNo(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetSemeai(int16_t g);
QUORBAN_API int16_t GunGetSemeaiGunSu(int16_t g);
QUORBAN_API int16_t GunGetSemeaiGunNo(int16_t g, int16_t i);
QUORBAN_API int16_t GunGetSemeaiWin(int16_t g);
QUORBAN_API int16_t GunGetSemeaiLost(int16_t g);
QUORBAN_API int16_t GunGetSeki(int16_t g);
QUORBAN_API int16_t GunGetDeath(int16_t g);
QUORBAN_API int16_t GetFromKLc(int16_t g);
QUORBAN_API int16_t GetFromKLx(int16_t g, int16_t i);
QUORBAN_API int16_t GetFromKLy(int16_t g, int16_t i);
QUORBAN_API int16_t GetFromKankei(int16_t g, int16_t i);

// ---- Eye-space and territory accessors (j = Ji number) ---------------------

QUORBAN_API int16_t JiGetJisu(int16_t j);
QUORBAN_API int16_t JiGetIsiIro(int16_t j);
QUORBAN_API int16_t JiGetGunNo(int16_t j);
QUORBAN_API int16_t JiGetMeSu(int16_t j);
QUORBAN_API int16_t JiGetKakeme(int16_t j);
QUORBAN_API int16_t JiGetYosoX(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetYosoY(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetYosoK(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetYosoI(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetYosoB(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetPartALc(int16_t j);
QUORBAN_API int16_t JiGetPartALx(int16_t j, int16_t i);
QUORBAN_API int16_t JiGetPartALy(int16_t j, int16_t i);

#ifdef __cplusplus
}
#endif

#endif // QUORBAN_H

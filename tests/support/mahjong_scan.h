// The answers a mahjong board keeps between moves, found again by a scan of every piece, for the tests that
// hold the kept ones against them.
#pragma once

#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"

#include <memory>
#include <vector>

namespace TovikTest {

// The pieces in play.
inline int ScannedMahjongPieces(const Tovik::CMahjongMinigame& game)
{
    return int(game.PiecesByColumns().size());
}

// The open pairs among the available pieces, as the pairing groups them.
inline int ScannedMahjongMoves(const Tovik::CMahjongMinigame& game)
{
    std::vector<std::shared_ptr<Tovik::CMahjongPiece>> available;
    for (const auto& piece : game.PiecesByColumns())
        if (game.IsPieceAvailable(piece))
            available.push_back(piece);
    int moves = 0;
    for (const Tovik::CMahjongMinigame::SPair& pair : game.GroupIntoPairs(available))
        moves += pair.second && !pair.second->m_IsLocked ? 1 : 0;
    return moves;
}

} // namespace TovikTest

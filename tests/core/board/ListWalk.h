#pragma once
// ListWalk: the board walk written plainly with neighbour lists, whose law FillGrid's walk must keep.

#include <algorithm>
#include <cstddef>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Random.h"
#include "engine/io/Utf8.h"

// Same sizes and orientation as FillGrid (gridSizeX rows, gridSizeY columns), and the same draw of the start
// cell; every later choice takes one Random::Range and no attempt ends before it is stuck, so from one seed
// the walks differ while their law is the same. Shared by the tests and the benchmark.
class ListWalk {
public:
    struct Cell {
        char32_t value = U' ';
        std::vector<Cell*> available;
        int x = 0;
        int y = 0;
    };

    ListWalk(int gridSizeX, int gridSizeY) : gridSizeX(gridSizeX), gridSizeY(gridSizeY) {}

    void InitCells() {
        cells.assign(gridSizeX, std::vector<Cell>(gridSizeY));
        for (int x = 0; x < gridSizeX; ++x)
            for (int y = 0; y < gridSizeY; ++y) {
                cells[x][y].x = x;
                cells[x][y].y = y;
            }
    }

    void ResetCells() {
        static constexpr int kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (auto& row : cells)
            for (Cell& cell : row) {
                cell.available.clear();
                for (const auto& [dx, dy] : kDirections) {
                    const int x = cell.x + dx;
                    const int y = cell.y + dy;
                    if (x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY)
                        cell.available.push_back(&cells[x][y]);
                }
            }
    }

    void FillCells() {
        const int start_x = engine::Random::Range(0, gridSizeX);
        const int start_y = engine::Random::Range(0, gridSizeY);
        FillCells(start_x, start_y);
    }

    void FillCells(int start_x, int start_y) {
        Cell* start = &cells[start_x][start_y];
        steps = {};
        steps.push(start);
        Cell* current = start;
        while (steps.size() < static_cast<std::size_t>(gridSizeX * gridSizeY)) {
            const int n = static_cast<int>(current->available.size());
            if (n == 0) {
                ResetCells();
                steps = {};
                steps.push(start);
                current = start;
                continue;
            }
            Cell* chosen = n == 1 ? current->available[0] : current->available[engine::Random::Range(0, n)];
            steps.push(chosen);
            for (Cell* neighbour : current->available)
                neighbour->available.erase(
                    std::find(neighbour->available.begin(), neighbour->available.end(), current));
            current = chosen;
        }
    }

    std::string Shuffle(std::u32string_view chars, std::vector<std::string>* path) {
        for (std::size_t k = 0; k < chars.size() && !steps.empty(); ++k) {
            Cell* cell = steps.top();
            steps.pop();
            cell->value = chars[k];
            if (path) path->push_back(fmt::format("{0}_{1}", cell->y, cell->x));
        }
        std::u32string board;
        for (const auto& row : cells)
            for (const Cell& cell : row) board.push_back(cell.value);
        return engine::utf8::Encode(board);
    }

    int gridSizeX;
    int gridSizeY;
    std::vector<std::vector<Cell>> cells;  // [x][y]
    std::stack<Cell*> steps;
};

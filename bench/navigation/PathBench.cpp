// The grid search against Boost's A* on a prebuilt compressed graph with the same step costs and heuristic.
#include "GeneratedMaps.h"
#include "RatioReporter.h"

#include <OrvelEngine/scene/navigation/CTerrainMapFind.h>
#include <OrvelEngine/scene/navigation/OvAstar.h>
#include <OrvelEngine/scene/navigation/OvWalker.h>
#include <rk/terrain/OvTerrainGridManager.h>

#include <benchmark/benchmark.h>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using OrvelEngine::OvAstar;

// Times the same start and goal pairs through the engine's grid search and through Boost's A*, on
// one generated map per size. Building a Fixture fills the grid, attaches the search to it,
// derives Boost's graph from that search's own step test, and last picks the pairs with Boost, so
// each stage needs the one before. Both benchmarks borrow the same cached Fixture, and
// registration happens before main runs.
constexpr int kSizes[] = {256, 512, 1024};
constexpr int kSearches = 16;
// A fixed seed makes mt19937 repeat its sequence, so a given map gets the same pairs in each run.
constexpr std::uint32_t kPairSeed = 7u;
/// Enough nodes that no search runs out.
constexpr int kPoolNodes = OvAstar::kMaxCells;

struct Edge {
    int weight;
};
using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, Edge>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct Query {
    int sx, sy, tx, ty;
};

/// One generated map, seen by the grid search through the terrain's grid and by Boost as a graph.
struct Fixture {
    explicit Fixture(int size) : map(pathbench::generateMap(size)), terrainMap(&grid), astar(kPoolNodes) {
        grid.assign(size, size, map.flags, {});
        terrainMap.setSize(size, size);
        astar.InitMapInterface(&terrainMap);
        buildGraph();
        pickQueries();
    }

    // Row by row: on a 256 map, cell (3, 2) is 2 * 256 + 3 = 515. Heuristic undoes this with % and
    // /, so the two must change together.
    int index(int x, int y) const { return y * map.size + x; }

    /// Every step the grid search may take, weighted as it weighs it.
    void buildGraph() {
        // The compressed graph takes its edges ordered by source vertex. Going through y outside
        // and x inside visits the sources in ascending index, which is what edges_are_sorted
        // promises below; swapping the two loops would break it.
        std::vector<std::pair<Vertex, Vertex>> edges;
        std::vector<Edge> weights;
        OrvelEngine::OvWalker walker;
        const int size = map.size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        // The bounds are tested first, so IsGridCanWalk is not asked about a
                        // neighbour outside the map. It takes the cell stepped to before the cell
                        // stepped from.
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= size || ny >= size ||
                            !astar.IsGridCanWalk(nx, ny, x, y))
                            continue;
                        edges.emplace_back(index(x, y), index(nx, ny));
                        // Pushed in step with edges: weight i belongs to edge i.
                        weights.push_back(
                            {walker.GetRoadStepCost(x, y, nx, ny, terrainMap.IsRoad(x, y), terrainMap.IsRoad(nx, ny))});
                    }
        // Every cell gets a vertex, even one without steps, so that a cell's index is its vertex:
        // 65,536 of them at size 256.
        graph = Graph(boost::edges_are_sorted, edges.begin(), edges.end(), weights.begin(),
                      static_cast<std::size_t>(size) * size);
    }

    /// Walkable pairs with no straight walk between them and a route that Boost finds.
    void pickQueries() {
        std::mt19937 random(kPairSeed);
        // The remainder gives 0 to limit - 1, and gives it alike on every standard library, which
        // uniform_int_distribution does not promise.
        const auto below = [&random](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        // Draws until kSearches pairs have passed, so the map must offer that many.
        while (static_cast<int>(queries.size()) < kSearches) {
            // Braces evaluate left to right, which fixes the coordinate each draw goes to.
            const Query query{below(map.size), below(map.size), below(map.size), below(map.size)};
            if (!terrainMap.CanWalk(query.sx, query.sy) || !terrainMap.CanWalk(query.tx, query.ty) ||
                astar.CanWalkStraight(query.sx, query.sy, query.tx, query.ty))
                continue;
            // A result of 0 rejects both an unreachable goal and a goal equal to the start.
            if (boostSearch(query) > 0)
                queries.push_back(query);
        }
    }

    // Thrown to leave astar_search early, which otherwise runs on until its queue is empty.
    struct FoundGoal {};
    struct GoalVisitor : boost::default_astar_visitor {
        Vertex goal;
        explicit GoalVisitor(Vertex target) : goal(target) {}
        // Runs when the search takes a vertex off its queue; by then the predecessors already lead
        // from it back to the start.
        void examine_vertex(Vertex vertex, const Graph&) {
            if (vertex == goal)
                throw FoundGoal{};
        }
    };
    struct Heuristic : boost::astar_heuristic<Graph, int> {
        int size, tx, ty;
        Heuristic(int mapSize, int targetX, int targetY) : size(mapSize), tx(targetX), ty(targetY) {}
        int operator()(Vertex vertex) const {
            const int x = static_cast<int>(vertex) % size;
            const int y = static_cast<int>(vertex) / size;
            // From (3, 2) to (10, 6) this is 7 + 4 = 11 straight steps' cost.
            return (std::abs(x - tx) + std::abs(y - ty)) * OrvelEngine::OvWalker::kStraightCost;
        }
    };

    /// Number of cells on Boost's route after the start; 0 without one.
    int boostSearch(const Query& query) {
        const Vertex start = index(query.sx, query.sy);
        const Vertex goal = index(query.tx, query.ty);
        try {
            // Boost resets the distances, ranks and predecessors of all vertices at the start, so
            // the buffers can be reused between queries without clearing. Plain pointers serve as
            // property maps because the vertices are integers.
            boost::astar_search(graph, start, Heuristic(map.size, query.tx, query.ty),
                                boost::weight_map(boost::get(&Edge::weight, graph))
                                    .predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .rank_map(ranks.data())
                                    .visitor(GoalVisitor(goal)));
        } catch (const FoundGoal&) {
            route.clear();
            // Walks from the goal back, so the route is stored goal first and leaves the start
            // out.
            for (Vertex vertex = goal; vertex != start; vertex = predecessors[vertex])
                route.push_back(vertex);
            return static_cast<int>(route.size());
        }
        return 0;
    }

    /// Number of cells of the grid search's thinned route.
    int gridSearch(const Query& query) {
        astar.StartFindPath(query.sx, query.sy, query.tx, query.ty, /*tryStraight=*/false);
        // Step returns true once the search is over, whether or not it found a route.
        while (!astar.Step(1)) {
        }
        std::list<OrvelEngine::tagPOINT> cells;
        return astar.GetFindPath(cells);
    }

    // Members are initialised in this order: the search arrays at the end take their length from
    // map.size, and they must exist before the constructor's body runs boostSearch.
    pathbench::GeneratedMap map;
    Ogre::OvTerrainGridManager grid;
    OrvelEngine::CTerrainMapFind terrainMap;
    OvAstar astar;
    Graph graph;
    std::vector<Query> queries;
    std::vector<Vertex> predecessors = std::vector<Vertex>(static_cast<std::size_t>(map.size) * map.size);
    std::vector<int> distances = std::vector<int>(predecessors.size());
    std::vector<int> ranks = std::vector<int>(predecessors.size());
    std::vector<Vertex> route;
};

Fixture& fixture(int size) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    // Inserts an empty pointer for a new size, so the map is generated and its pairs picked on the
    // first request alone.
    std::unique_ptr<Fixture>& entry = fixtures[size];
    if (!entry)
        entry = std::make_unique<Fixture>(size);
    return *entry;
}

void BM_path_grid(benchmark::State& state) {
    // Fetched ahead of the loop, which keeps the building of the fixture out of the measured time.
    Fixture& map = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const Query& query : map.queries)
            benchmark::DoNotOptimize(map.gridSearch(query));
    // The reporter divides an iteration's time by this: 3,200 microseconds for 16 searches count
    // as 200 each.
    state.counters[rkbench::kUnitsCounter] = kSearches;
}

void BM_path_boost(benchmark::State& state) {
    Fixture& map = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const Query& query : map.queries)
            benchmark::DoNotOptimize(map.boostSearch(query));
    state.counters[rkbench::kUnitsCounter] = kSearches;
}

void registerAll() {
    std::vector<std::string> grid;
    std::vector<std::string> boost;
    for (const int size : kSizes) {
        benchmark::RegisterBenchmark("BM_path_grid", BM_path_grid)->Arg(size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_path_boost", BM_path_boost)->Arg(size)->Unit(benchmark::kMicrosecond);
        // Must match the name the library makes from the benchmark's name and its argument, or the
        // ratio finds no time and is not printed.
        grid.push_back("BM_path_grid/" + std::to_string(size));
        boost.push_back("BM_path_boost/" + std::to_string(size));
    }
    // The limit applies to the geometric mean over the sizes: ratios of 0.4, 0.5 and 0.625 give
    // 0.5, which is within it.
    rkbench::addMeanRatio("path_vs_boost", grid, boost, 0.75);
}

// The comma runs registerAll while this constant is initialised, before main, and then yields
// true.
const bool registered = (registerAll(), true);

} // namespace

RK_BENCHMARK_MAIN()

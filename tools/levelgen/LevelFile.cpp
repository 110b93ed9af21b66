#include "tools/levelgen/LevelFile.h"

#include "game/generator/LevelLine.h"
#include "game/generator/PipeLevelGenerator.h"
#include "game/generator/SeededRandom.h"
#include "tools/levelgen/LevelPlan.h"

engine::Result<std::string> LevelFile::Generate(std::uint32_t seed, int count, const Progress& progress) {
    using Text = engine::Result<std::string>;
    if (count < 1 || count > kLargestCount) {
        return Text::Failure("level count " + std::to_string(count) + " is outside 1.." +
                             std::to_string(kLargestCount));
    }
    SeededRandom random(seed);
    std::string text;
    for (int level = 1; level <= count; ++level) {
        const std::string where = "level " + std::to_string(level) + ": ";
        // A generator per level, so nothing of one level's tries reaches the next.
        engine::Result<PipeLevelGenerator> generator =
            PipeLevelGenerator::Create(LevelPlan::Settings(LevelPlan::StageOf(level)));
        if (!generator) {
            return Text::Failure(where + generator.error());
        }
        engine::Result<PipeLevel> made = generator.value().Generate(random);
        if (!made) {
            return Text::Failure(where + made.error());
        }
        engine::Result<std::string> line = LevelLine::Format(made.value());
        if (!line) {
            return Text::Failure(where + line.error());
        }
        text += line.value();
        text += '\n';
        if (progress) {
            progress(level);
        }
    }
    return text;
}

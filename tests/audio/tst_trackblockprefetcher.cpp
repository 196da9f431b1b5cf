// Blocks made ahead of a loader: every take gives a whole block of the rate's size, also beyond the
// count announced or with none announced, and a prefetcher dropped with blocks waiting frees them.

#include "AbstractTrack.h"
#include "TestMain.h"
#include "TrackBlockPrefetcher.h"

#include <algorithm>
#include <set>

class TestTrackBlockPrefetcher : public QObject
{
    Q_OBJECT
private slots:
    void takesGiveWholeBlocks_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("taken");
        QTest::newRow("as many as announced") << 44100u << 3 << 3;
        QTest::newRow("more than announced") << 48000u << 1 << 4;
        QTest::newRow("length unknown") << 44100u << 0 << 5;
        QTest::newRow("stopped early, blocks left waiting") << 48000u << 6 << 1;
        QTest::newRow("nothing taken") << 44100u << 0 << 0;
    }
    void takesGiveWholeBlocks()
    {
        QFETCH(quint32, rate);
        QFETCH(int, expected);
        QFETCH(int, taken);
        const int size = int(2 * AbstractTrack::blockFrames(rate));
        std::vector<AbstractTrack::tBlock> blocks;
        {
            TrackBlockPrefetcher prefetcher(rate, quint64(expected));
            for (int i = 0; i < taken; ++i) {
                AbstractTrack::tBlock block = prefetcher.take();
                QVERIFY(block);
                QCOMPARE(block->size(), size);
                // Every sample belongs to the block: the loader overwrites it whole.
                std::fill(block->begin(), block->end(), float(i));
                blocks.push_back(std::move(block));
            }
        }
        std::set<const float*> distinct;
        for (int i = 0; i < taken; ++i) {
            QCOMPARE(blocks[size_t(i)]->constLast(), float(i));
            distinct.insert(blocks[size_t(i)]->constData());
        }
        QCOMPARE(int(distinct.size()), taken);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackBlockPrefetcher)
#include "tst_trackblockprefetcher.moc"

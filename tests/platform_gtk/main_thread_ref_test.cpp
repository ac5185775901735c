/*
 * Checks when, and on which thread, MainThreadRef lets go of a GObject. A weak-reference callback
 * writes into a Finalised record, so a test can see whether the object has gone. The cases are a
 * last reference dropped on a worker, one dropped on the main thread, and a floating reference
 * that is sunk first.
 */
#include "platform/gtk/main_thread_ref.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kelto::platform::gtk {
namespace {

struct Finalised {
    bool done = false;
    std::thread::id on;
};

// The caller owns the one reference returned, and the record must outlive the object because the
// callback writes into it.
GObject* watched_object(Finalised& record) {
    GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_weak_ref(
        object,
        [](gpointer data, GObject*) {
            auto* seen = static_cast<Finalised*>(data);
            seen->done = true;
            seen->on = std::this_thread::get_id();
        },
        &record);
    return object;
}

TEST(MainThreadRef, ALastReferenceDroppedOnAWorkerIsReleasedByTheMainLoop) {
    Finalised finalised;
    auto held = MainThreadRef<GObject>::adopt(watched_object(finalised));
    std::thread([held = std::move(held)]() mutable { held.reset(); }).join();
    EXPECT_FALSE(finalised.done) << "released on the worker";

    // The worker has already ended, so the release can only come from the main context, drained
    // here without blocking.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_TRUE(finalised.done);
    EXPECT_EQ(finalised.on, std::this_thread::get_id());
}

TEST(MainThreadRef, OnTheMainThreadTheReferenceGoesAtOnce) {
    Finalised finalised;
    GObject* object = watched_object(finalised);
    {
        auto extra = MainThreadRef<GObject>::ref(object);
        // Gives up the creating reference, which leaves `extra` with the last one until the block
        // closes.
        g_object_unref(object);
        EXPECT_FALSE(finalised.done);
    }
    EXPECT_TRUE(finalised.done);
}

TEST(MainThreadRef, ASunkWidgetOutlivesTheContainerThatHeldIt) {
    Finalised finalised;
    GObject* floating = G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
    g_object_weak_ref(
        floating, [](gpointer data, GObject*) { static_cast<Finalised*>(data)->done = true; },
        &finalised);
    {
        auto held = MainThreadRef<GObject>::sink(floating);
        EXPECT_FALSE(g_object_is_floating(held.get()));
        // A container's reference, taken and dropped.
        g_object_unref(g_object_ref(held.get()));
        EXPECT_FALSE(finalised.done);
    }
    EXPECT_TRUE(finalised.done);
}

}  // namespace
}  // namespace kelto::platform::gtk

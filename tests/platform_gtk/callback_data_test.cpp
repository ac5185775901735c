/*
 * Checks that heap data passed to GLib as a raw pointer is deleted exactly once, whether an
 * object's destroy notify, a signal closure's destroy notify or a manual take-back ends its life.
 * Each test sends a Counted through hand_over and compares its counter before and after the event
 * that should free it.
 */
#include "platform/gtk/callback_data.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kelto::platform::gtk {
namespace {

struct Counted {
    explicit Counted(int& freed) : freed_(freed) {}
    ~Counted() { ++freed_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    // Refers to the test's own local, so the count can still be read after the Counted is deleted.
    int& freed_;
};

TEST(CallbackData, DataHandedOverWithAnObjectIsFreedOnceWhenTheObjectGoes) {
    int freed = 0;
    GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_set_data_full(object, "counted", hand_over(std::make_unique<Counted>(freed)),
                           destroy_data<Counted>);
    EXPECT_EQ(freed, 0);
    g_object_unref(object);
    EXPECT_EQ(freed, 1);
}

TEST(CallbackData, DataHandedOverWithASignalIsFreedOnceWhenItIsDisconnected) {
    int freed = 0;
    GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    const gulong handler =
        g_signal_connect_data(object, "notify", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer) {}),
                              hand_over(std::make_unique<Counted>(freed)),
                              destroy_closure_data<Counted>, GConnectFlags{});
    EXPECT_EQ(freed, 0);
    g_signal_handler_disconnect(object, handler);
    EXPECT_EQ(freed, 1);
    // The closure's data went with the disconnect, so dropping the object must leave the count at
    // 1.
    g_object_unref(object);
    EXPECT_EQ(freed, 1);
}

TEST(CallbackData, AOneShotCallbackTakesItsDataBack) {
    int freed = 0;
    gpointer data = hand_over(std::make_unique<Counted>(freed));
    EXPECT_EQ(freed, 0);
    take_back<Counted>(data);
    EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace kelto::platform::gtk

package com.vexmoor.orvel;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;

/**
 * The game world the demo client plays in: it spends a launch token there, once, to
 * join as the character the token stands for, as a real client does with its server.
 * The world's address comes from VEXMOOR_DEMO_WORLD (or -Dvexmoor.demo.world); a
 * real client knows its own.
 */
final class World {
    private World() {}

    static String address() {
        String a = System.getProperty("vexmoor.demo.world");
        if (a == null || a.isBlank()) a = System.getenv("VEXMOOR_DEMO_WORLD");
        return a == null || a.isBlank() ? null : a.replaceAll("/+$", "");
    }

    /** Spends `token` at the world; answers one line for the player, `how` naming the act. */
    static String join(String token, String how) {
        if (token == null || token.isBlank()) return "world: no launch token (sign in inside the game)";
        String world = address();
        if (world == null) return "world: none named (VEXMOOR_DEMO_WORLD is not set)";
        try {
            HttpClient client = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(5)).build();
            HttpRequest request = HttpRequest.newBuilder(URI.create(world + "/game/redeem"))
                .timeout(Duration.ofSeconds(30))
                .header("Content-Type", "application/json")
                .POST(HttpRequest.BodyPublishers.ofString("{\"token\":" + Json.quote(token) + "}"))
                .build();
            HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());
            if (response.statusCode() != 200) {
                String error = Json.field(response.body(), "error");
                return "world: refused (HTTP " + response.statusCode() + (error == null ? "" : " " + error) + ")";
            }
            String name = Json.field(response.body(), "display_name");
            return "world: " + how + " as " + DemoClient.stripTags(name == null ? "" : name)
                + " (account " + Json.field(response.body(), "account_id") + ")";
        } catch (Exception e) {
            return "world: failed (" + e.getMessage() + ")";
        }
    }
}

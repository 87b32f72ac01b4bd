package com.vexmoor.orvel;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Font;
import java.awt.GraphicsEnvironment;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * The demo game client. It shows (or prints) who the launcher started it for, joins the
 * demo world with its launch token, asks the launcher bridge for a fresh one (and joins
 * again with it), and exits with code 0 when closed.
 * Tokens and the bridge secret are never printed in full: the log is a plain file.
 */
public final class DemoClient {
    static final String[] PROPERTIES = {
        "vexmoor.displayname", "vexmoor.launchtoken", "vexmoor.accountvars",
        "vexmoor.graphics", "vexmoor.memory", "vexmoor.look",
    };
    static final String[] VARIABLES = {
        "VX_SESSION_ID", "VX_CHARACTER_ID", "VX_DISPLAY_NAME", "VX_ACCESS_TOKEN", "VX_REFRESH_TOKEN",
        "VEXMOOR_LAUNCHER_BRIDGE", "VEXMOOR_LAUNCHER_SECRET", "JAVA_TOOL_OPTIONS",
    };

    private DemoClient() {}

    public static void main(String[] args) throws Exception {
        boolean headless = GraphicsEnvironment.isHeadless()
            || "1".equals(System.getenv("VEXMOOR_DEMO_HEADLESS"))
            || Boolean.getBoolean("vexmoor.demo.headless");
        for (String a : args) if (a.equals("--headless")) headless = true;

        String version = DemoClient.class.getPackage().getImplementationVersion();
        System.out.println("Orvel demo client " + (version == null ? "(development)" : version));
        for (String a : args) System.out.println("argument: " + a);
        for (Map.Entry<String, String> e : given().entrySet()) System.out.println(e.getKey() + " = " + e.getValue());

        String name = displayName();
        String look = System.getProperty("vexmoor.look", "standard");
        System.out.println("player: " + name + ", look " + look);

        // The token the launcher started the game with is spent at once, as a real client
        // spends it to log in; the bridge's fresh ones are for joining again later.
        System.out.println(World.join(System.getProperty("vexmoor.launchtoken"), "joined"));
        if (headless) {
            refreshAndRejoin();
            System.out.flush();
            System.exit(0);
        }
        try {
            Window.show(name, look, version);
        } catch (Throwable t) {
            // No usable display (or a runtime without one): fall back to the text form.
            System.out.println("no window (" + t.getClass().getSimpleName() + "): printing instead");
            refreshAndRejoin();
            System.exit(0);
        }
    }

    /** Asks the bridge for a fresh token and, with one, joins the world again; answers the bridge's line. */
    static String refreshAndRejoin() {
        BridgeAnswer answer = askBridge();
        System.out.println(answer.line());
        if (answer.token() != null && World.address() != null)
            System.out.println(World.join(answer.token(), "joined again"));
        return answer.line();
    }

    /** The properties and variables the launcher gave, with secrets masked. */
    static Map<String, String> given() {
        Map<String, String> out = new TreeMap<>();
        for (String p : PROPERTIES) {
            String v = System.getProperty(p);
            if (v != null) out.put("-D" + p, p.equals("vexmoor.launchtoken") ? mask(v) : v);
        }
        for (String n : VARIABLES) {
            String v = System.getenv(n);
            if (v == null) continue;
            boolean secret = n.equals("VX_SESSION_ID") || n.equals("VEXMOOR_LAUNCHER_SECRET") || n.endsWith("_TOKEN");
            if (n.equals("VEXMOOR_LAUNCHER_SECRET")) out.put("$" + n, "(" + v.length() + " characters)");
            else out.put("$" + n, secret ? mask(v) : v);
        }
        return out;
    }

    static String mask(String secret) {
        if (secret.isEmpty()) return "(empty)";
        String head = secret.length() > 12 ? secret.substring(0, 4) : "";
        return head + "... (" + secret.length() + " characters)";
    }

    static String displayName() {
        String n = System.getProperty("vexmoor.displayname");
        if (n == null || n.isBlank()) n = System.getenv("VX_DISPLAY_NAME");
        if (n == null || n.isBlank()) return "Adventurer";
        return stripTags(n);
    }

    /** Drops the game's colour tags: "<col=ff981f>Wrenna</col>" shows as "Wrenna". */
    static String stripTags(String s) {
        return s.replaceAll("<[^>]*>", "").trim();
    }

    /** What the bridge said: one line for the player, and the fresh token when it gave one. */
    record BridgeAnswer(String line, String token) {}

    /** Asks the bridge for a fresh token. */
    static BridgeAnswer askBridge() {
        String url = System.getenv("VEXMOOR_LAUNCHER_BRIDGE");
        String secret = System.getenv("VEXMOOR_LAUNCHER_SECRET");
        if (url == null || url.isEmpty() || secret == null)
            return new BridgeAnswer("bridge: none (started without a launch token)", null);
        try {
            HttpClient client = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(5)).build();
            HttpRequest request = HttpRequest.newBuilder(URI.create(url + "/session-token"))
                .timeout(Duration.ofSeconds(30))
                .header("x-vexmoor-bridge", secret)
                .POST(HttpRequest.BodyPublishers.noBody())
                .build();
            HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());
            String token = response.statusCode() == 200 ? Json.field(response.body(), "token") : null;
            return new BridgeAnswer(describeAnswer(response.statusCode(), response.body()), token);
        } catch (Exception e) {
            return new BridgeAnswer("bridge: failed (" + e.getMessage() + ")", null);
        }
    }

    static String describeAnswer(int status, String body) {
        if (status != 200) return "bridge: HTTP " + status + " " + body;
        String token = Json.field(body, "token");
        String id = Json.field(body, "account_id");
        String name = Json.field(body, "display_name");
        List<String> parts = new ArrayList<>();
        parts.add("fresh token " + (token == null ? "(missing)" : mask(token)));
        parts.add("account " + id);
        parts.add("name " + (name == null ? "" : stripTags(name)));
        return "bridge: " + String.join(", ", parts);
    }

    /** The small window: name, look and the bridge's answer; closing it exits with 0. */
    static final class Window {
        static void show(String name, String look, String version) throws Exception {
            javax.swing.SwingUtilities.invokeAndWait(() -> {
                javax.swing.JFrame frame = new javax.swing.JFrame("Vexmoor - " + name);
                frame.setDefaultCloseOperation(javax.swing.WindowConstants.EXIT_ON_CLOSE);
                javax.swing.JPanel panel = new javax.swing.JPanel(new BorderLayout(8, 8));
                panel.setBackground(new Color(0x1a150f));
                panel.setBorder(javax.swing.BorderFactory.createEmptyBorder(16, 20, 16, 20));
                javax.swing.JLabel title = new javax.swing.JLabel(name);
                title.setFont(new Font(Font.SANS_SERIF, Font.BOLD, 22));
                title.setForeground(new Color(0xff981f));
                javax.swing.JLabel lookLabel = new javax.swing.JLabel("Look: " + look + "   ·   client " + (version == null ? "dev" : version));
                lookLabel.setForeground(new Color(0xc8b89a));
                javax.swing.JLabel bridge = new javax.swing.JLabel("Asking the launcher for a fresh token...");
                bridge.setForeground(new Color(0xffff00));
                javax.swing.JButton again = new javax.swing.JButton("Ask again");
                again.addActionListener(e -> refresh(bridge));
                javax.swing.JPanel lines = new javax.swing.JPanel(new BorderLayout(4, 4));
                lines.setOpaque(false);
                lines.add(lookLabel, BorderLayout.NORTH);
                lines.add(bridge, BorderLayout.CENTER);
                panel.add(title, BorderLayout.NORTH);
                panel.add(lines, BorderLayout.CENTER);
                panel.add(again, BorderLayout.SOUTH);
                frame.setContentPane(panel);
                frame.setSize(520, 200);
                frame.setLocationRelativeTo(null);
                frame.setVisible(true);
                refresh(bridge);
            });
        }

        static void refresh(javax.swing.JLabel label) {
            label.setText("Asking the launcher for a fresh token...");
            new Thread(() -> {
                String answer = refreshAndRejoin();
                javax.swing.SwingUtilities.invokeLater(() -> label.setText(answer));
            }, "bridge-call").start();
        }
    }
}

# Rows are coloured by rule only when colour is forced; a pipe gets plain text.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=nothing' >> orvrc && orv add Buy milk +shop && orv add Plain
$ orv rc.defaultwidth=50 ls
 1 shop Buy milk
 2      Plain
# The tagged row takes color.tagged; the second row the alternate background.
$ orv rc._forcecolor=on rc.defaultwidth=50 ls | cat -v
^[[38;5;35m 1^[[0m^[[38;5;35m ^[[0m^[[38;5;35mshop^[[0m^[[38;5;35m ^[[0m^[[38;5;35mBuy milk   ^[[0m
^[[48;5;234m 2^[[0m^[[48;5;234m ^[[0m^[[48;5;234m    ^[[0m^[[48;5;234m ^[[0m^[[48;5;234mPlain      ^[[0m
$ orv rc._forcecolor=on rc.color.tagged=bold rc.defaultwidth=50 ls | head -1 | cat -v
^[[1m 1^[[0m^[[1m ^[[0m^[[1mshop^[[0m^[[1m ^[[0m^[[1mBuy milk   ^[[0m

// placeholder until the ports arrive
